// Request lines and change logs written out as raw JSON, so the tests pin the wire format
// independently of the wire library.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include "QtPrinters.h"

namespace kov::appserver::test {

inline const QString kModule = QStringLiteral("KOV13000.rdmCalendOper");
inline const QString kOperator1 = QStringLiteral("000000000001");
inline const QString kOperator2 = QStringLiteral("000000000002");

// The result of Open(kModule): the module and the server's features.
QJsonObject openResult();
// "KOV13000.rdmCalendOper.<method>"
QString qualified(const QString& method);
QByteArray requestLine(int id, const QString& method, const QJsonArray& params);
QByteArray notificationLine(const QString& method, const QJsonArray& params);

// Days as OLE dates, computed from the calendar (30 December 1899 is day 0).
double ole(int year, int month, int day);
QJsonObject date(double oleDate);
QJsonObject dateRef(double oleDate);

// Change logs with the three FERIOPER fields; a null description is passed as QJsonValue::Null.
QJsonArray dayValues(const QString& code, double day, const QJsonValue& description);
QJsonObject insertChange(const QString& code, double day, const QJsonValue& description);
QJsonObject modifyChange(const QJsonArray& oldValues, const QJsonArray& newValues);
QJsonObject deleteChange(const QString& code, double day, const QJsonValue& description);
QJsonArray feriOperFields();
QJsonObject changeLog(const QJsonArray& changes);
QJsonObject changeLogWithFields(const QJsonArray& fields, const QJsonArray& changes);

}  // namespace kov::appserver::test
