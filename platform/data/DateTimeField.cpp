/*
 * Brings values written to a date-time field to a day number, or to an invalid QVariant for null,
 * and turns that number back into text and JSON. Text goes through FromText, so blank text becomes
 * null in Converted too.
 */
#include "DateTimeField.h"

#include "core/ClassRegistry.h"
#include "core/Exceptions.h"
#include "wire/PacketField.h"

KOV_REGISTER_COMPONENT(TDateTimeField)

QVariant TDateTimeField::Converted(const QVariant& value) const {
    if (value.isNull()) return QVariant();
    switch (value.typeId()) {
        case QMetaType::QString:
            return FromText(value.toString());
        case QMetaType::QDate:
            return DateFromQDate(value.toDate());
        case QMetaType::QDateTime:
            return DateTimeFromQDateTime(value.toDateTime());
        default:
            break;
    }
    bool ok = false;
    // Text never gets this far: "45000" has already gone to StrToDate and is not taken as a day
    // number.
    const double number = value.toDouble(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' não é um valor válido para o campo %2.")
                                .arg(value.toString(), DisplayLabel()));
    return number;
}

QString TDateTimeField::TextOf(const QVariant& value) const {
    if (!value.isValid()) return QString();
    const TDateTime dateTime = value.toDouble();
    // For example, 2.5 shows as "01/01/1900 12:00:00" and 2.0 as "01/01/1900".
    return HasTimePart(dateTime) ? FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), dateTime)
                                 : DateToStr(dateTime);
}

QVariant TDateTimeField::FromText(const QString& text) const {
    if (text.trimmed().isEmpty()) return QVariant();
    return StrToDate(text);
}

kov::wire::PacketField TDateTimeField::PacketDescription() const {
    return {FieldName(), kov::wire::PacketField::Type::DateTime, 0};
}

QJsonValue TDateTimeField::JsonOf(const QVariant& value) const {
    // Sent as a number, so FromJson gets it back through the numeric branch of Converted.
    return value.isValid() ? QJsonValue(value.toDouble()) : QJsonValue(QJsonValue::Null);
}
