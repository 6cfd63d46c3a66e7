// Text fields: a value keeps at most Size characters (20 unless the resource says otherwise).
#pragma once

#include "data/Field.h"

class TStringField : public TField {
    KOV_CLASS(TStringField)
public:
    explicit TStringField(TComponent* owner);

    TFieldType DataType() const override { return TFieldType::ftString; }
    // Null stays null; anything else becomes its text, which is stored cut to Size characters.
    QVariant Converted(const QVariant& value) const override;
    QVariant Normalize(const QVariant& value) const override;
    kov::wire::PacketField PacketDescription() const override;
};
