// Builders for the JSON the tests send.
#include "TestRequests.h"

#include <QJsonDocument>

namespace kov::appserver::test {

// Builds requests from small nested pieces: dayValues() makes a row, the change builders wrap
// rows, changeLog() adds the field list, and requestLine() turns the parameters into bytes to
// send. Values in a row follow the order of feriOperFields(). Arguments are not checked, so a test
// can also build a request the server must refuse.
QJsonObject openResult() {
    return QJsonObject{{"module", kModule}, {"features", QJsonArray{"idempotency"}}};
}

QString qualified(const QString& method) {
    return kModule + u'.' + method;
}

QByteArray requestLine(int id, const QString& method, const QJsonArray& params) {
    const QJsonObject request{
        {"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}};
    // Compact output holds no line break, since one inside a string is escaped, so the added one
    // is the only one and ends the message.
    return QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n';
}

QByteArray notificationLine(const QString& method, const QJsonArray& params) {
    // Without an id this is a JSON-RPC notification, which gets no reply.
    const QJsonObject request{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}};
    return QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n';
}

double ole(int year, int month, int day) {
    // 1 January 1900 gives 2. An impossible date such as 30 February gives 0, because daysTo()
    // returns 0 for an invalid QDate.
    return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(year, month, day)));
}

QJsonObject date(double oleDate) {
    return QJsonObject{{"date", oleDate}};
}
QJsonObject dateRef(double oleDate) {
    return QJsonObject{{"dateRef", oleDate}};
}

QJsonArray dayValues(const QString& code, double day, const QJsonValue& description) {
    // The day travels as a bare number here, not in the object that date() makes for parameters.
    return QJsonArray{code, day, description};
}

QJsonObject insertChange(const QString& code, double day, const QJsonValue& description) {
    return QJsonObject{{"kind", "insert"}, {"new", dayValues(code, day, description)}};
}

QJsonObject modifyChange(const QJsonArray& oldValues, const QJsonArray& newValues) {
    return QJsonObject{{"kind", "modify"}, {"old", oldValues}, {"new", newValues}};
}

QJsonObject deleteChange(const QString& code, double day, const QJsonValue& description) {
    return QJsonObject{{"kind", "delete"}, {"old", dayValues(code, day, description)}};
}

QJsonArray feriOperFields() {
    return QJsonArray{QJsonObject{{"name", "CDOPERADOR"}, {"type", "string"}, {"size", 12}},
                      QJsonObject{{"name", "DTFERIOPER"}, {"type", "datetime"}},
                      QJsonObject{{"name", "DSFERIOPER"}, {"type", "string"}, {"size", 40}}};
}

QJsonObject changeLog(const QJsonArray& changes) {
    return changeLogWithFields(feriOperFields(), changes);
}

QJsonObject changeLogWithFields(const QJsonArray& fields, const QJsonArray& changes) {
    return QJsonObject{{"fields", fields}, {"changes", changes}};
}

}  // namespace kov::appserver::test
