/*
 * Writes fixture rows into a scenario's SQLite file over a named Qt connection and reads day and
 * history rows back as text lines. Each SQL statement goes through Query, which prepares, binds
 * and runs it and turns a database error into an exception; the add methods reach it through Exec,
 * which drops the rows. The connection stays open from constructor to destructor.
 */
#include "ScenarioDatabase.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <stdexcept>

namespace {

// Blanks between the parts; a missing description leaves no trailing blank.
QString Line(const QStringList& parts) {
    // Only empty parts at the end go; one in the middle stays and shows as two blanks in a row.
    QStringList kept = parts;
    while (!kept.isEmpty() && kept.last().isEmpty()) kept.removeLast();
    return kept.join(' ');
}

}  // namespace

TScenarioDatabase::TScenarioDatabase(const QString& path)
    : connectionName_(QStringLiteral("kov_scenario_") +
                      QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    // Qt registers connections by name and a repeated name replaces the earlier one, so the UUID
    // keeps two scenario databases in one process apart.
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    db_.setDatabaseName(path);
    // The server writes the same file; a fixture waits for its transaction instead of failing.
    db_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    // Path and options take effect at open, so both must be set before it.
    if (!db_.open())
        throw std::runtime_error("scenario database: " + db_.lastError().text().toStdString());
}

TScenarioDatabase::~TScenarioDatabase() {
    db_.close();
    // removeDatabase expects no QSqlDatabase to hold the connection any more; without this empty
    // assignment db_ would still hold it and Qt would warn that it is in use.
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName_);
}

QList<QStringList> TScenarioDatabase::Query(const QString& sql, const QVariantList& params) {
    QSqlQuery q(db_);
    if (!q.prepare(sql))
        throw std::runtime_error((sql + ": " + q.lastError().text()).toStdString());
    // Values bind by position, so params must follow the order of the question marks.
    for (const QVariant& p : params) q.addBindValue(p);
    if (!q.exec()) throw std::runtime_error((sql + ": " + q.lastError().text()).toStdString());
    QList<QStringList> rows;
    // An INSERT has no result rows: the loop ends at once and the list stays empty.
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < q.record().count(); ++i) row << q.value(i).toString();
        rows << row;
    }
    return rows;
}

void TScenarioDatabase::Exec(const QString& sql, const QVariantList& params) {
    Query(sql, params);
}

void TScenarioDatabase::AddOperator(const QString& code, const QString& name, bool active) {
    Exec(QStringLiteral(
             "INSERT INTO OPERADOR (CDOPERADOR, NMOPERADOR, IDOPERATIVO) VALUES (?, ?, ?)"),
         {code, name, active ? QStringLiteral("A") : QStringLiteral("I")});
}

// The date is bound as YYYY-MM-DD text, whose alphabetical order is also date order; the ORDER BY
// clauses below rely on that.
void TScenarioDatabase::AddDay(const QString& code, const QDate& day, const QString& description) {
    Exec(QStringLiteral(
             "INSERT INTO FERIOPER (CDOPERADOR, DTFERIOPER, DSFERIOPER) VALUES (?, ?, ?)"),
         {code, day.toString(Qt::ISODate), description});
}

QStringList TScenarioDatabase::DaysOf(const QString& code) {
    QStringList lines;
    for (const QStringList& row :
         Query(QStringLiteral("SELECT DTFERIOPER, DSFERIOPER FROM FERIOPER WHERE CDOPERADOR = ? "
                              "ORDER BY DTFERIOPER"),
               {code}))
        lines << Line(row);
    return lines;
}

QStringList TScenarioDatabase::AllDays() {
    QStringList lines;
    for (const QStringList& row :
         Query(QStringLiteral("SELECT CDOPERADOR, DTFERIOPER, DSFERIOPER FROM FERIOPER "
                              "ORDER BY CDOPERADOR, DTFERIOPER"),
               {}))
        lines << Line(row);
    return lines;
}

// Unlike the day lines, empty parts are kept, so every line has five parts: a new description
// without an old one or a session operator gives "date | kind |  | new | ".
QStringList TScenarioDatabase::HistoryOf(const QString& code) {
    QStringList lines;
    for (const QStringList& row :
         Query(QStringLiteral("SELECT DTFERIOPER, TPALTERACAO, COALESCE(DSANTERIOR, ''), "
                              "COALESCE(DSNOVA, ''), COALESCE(CDOPERSESSAO, '') FROM HISTFERIOPER "
                              "WHERE CDOPERADOR = ? ORDER BY SEQ"),
               {code}))
        lines << row.join(QStringLiteral(" | "));
    return lines;
}
