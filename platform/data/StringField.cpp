#include "StringField.h"

#include "core/ClassRegistry.h"
#include "wire/PacketField.h"

KOV_REGISTER_COMPONENT(TStringField)

TStringField::TStringField(TComponent* owner) : TField(owner) {
    SetSize(20);
}

QVariant TStringField::Converted(const QVariant& value) const {
    return value.isNull() ? QVariant() : QVariant(value.toString());
}

QVariant TStringField::Normalize(const QVariant& value) const {
    const QVariant text = Converted(value);
    if (!text.isValid() || Size() <= 0) return text;
    // Most texts fit: they keep the value they came in (a packet of thousands of rows pays for
    // every copy).
    const QString content = text.toString();
    return content.size() <= Size() ? text : QVariant(content.left(Size()));
}

kov::wire::PacketField TStringField::PacketDescription() const {
    return {FieldName(), kov::wire::PacketField::Type::String, Size()};
}
