#include "Param.h"

#include "core/Exceptions.h"

QVariant TParam::BoundValue() const {
    if (!value_.isValid()) return QVariant(QMetaType::fromType<QString>());
    // A null QString would be bound as SQL NULL; the empty text must stay a text.
    const QString text = value_.toString();
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

TFieldType TParam::TypeFromName(const QString& name) {
    if (name == QLatin1String("ftString")) return TFieldType::ftString;
    throw EResourceError(
        QStringLiteral("Tipo de parâmetro não suportado: %1 (só ftString).").arg(name));
}
