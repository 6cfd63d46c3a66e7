// Date-time fields: the value is a TDateTime (days since 30/12/1899, time as the fraction).
#pragma once

#include "data/Field.h"

class TDateTimeField : public TField {
    KOV_CLASS(TDateTimeField)
public:
    using TField::TField;

    TFieldType DataType() const override { return TFieldType::ftDateTime; }
    // A number is taken as a TDateTime, a text is read with StrToDate (an empty text is null),
    // a QDate or QDateTime is converted; EConvertError for anything else.
    QVariant Converted(const QVariant& value) const override;
    // "dd/mm/yyyy" for a whole day, with " hh:nn:ss" when there is a time of day; "" when null.
    QString TextOf(const QVariant& value) const override;
    QVariant FromText(const QString& text) const override;
    kov::wire::PacketField PacketDescription() const override;
    QJsonValue JsonOf(const QVariant& value) const override;
};
