#include "DirectDatabase.h"

#include <QSqlError>
#include <stdexcept>

#include "BenchStore.h"
#include "GeneratedDays.h"

namespace kov::bench {

namespace {

const char kInsert[] = "INSERT INTO FERIOPER (CDOPERADOR, DTFERIOPER, DSFERIOPER) VALUES (?, ?, ?)";
const char kSelect[] =
    "SELECT CDOPERADOR, DTFERIOPER, DSFERIOPER FROM FERIOPER WHERE CDOPERADOR = ? "
    "ORDER BY DTFERIOPER";

[[noreturn]] void fail(const QSqlError& error) {
    throw std::runtime_error("direct database: " + error.text().toStdString());
}

// One statement inserting `rows` rows, so that a bulk load binds many rows per execution.
QString multiRowInsert(int rows) {
    QString sql =
        QStringLiteral("INSERT INTO FERIOPER (CDOPERADOR, DTFERIOPER, DSFERIOPER) VALUES ");
    for (int i = 0; i < rows; ++i)
        sql += i == 0 ? QStringLiteral("(?, ?, ?)") : QStringLiteral(", (?, ?, ?)");
    return sql;
}

}  // namespace

DirectDatabase::DirectDatabase(const BenchStore& store, const QString& connectionName)
    : m_connectionName(connectionName), m_database(store.connect(connectionName)) {
    m_insert = prepared(QLatin1String(kInsert));
    m_select = prepared(QLatin1String(kSelect));
}

DirectDatabase::~DirectDatabase() {
    m_insert = QSqlQuery();
    m_select = QSqlQuery();
    m_database.close();
    m_database = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlQuery DirectDatabase::prepared(const QString& sql) {
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    if (!query.prepare(sql)) fail(query.lastError());
    return query;
}

void DirectDatabase::exec(QSqlQuery& query) {
    if (!query.exec()) fail(query.lastError());
}

void DirectDatabase::transaction() {
    if (!m_database.transaction()) fail(m_database.lastError());
}

void DirectDatabase::commit() {
    if (!m_database.commit()) fail(m_database.lastError());
}

void DirectDatabase::populate(int operators, int days) {
    QSqlQuery insert = prepared(multiRowInsert(operators));
    transaction();
    for (int d = 0; d < days; ++d) {
        const QString date = GeneratedDays::day(d).toString(Qt::ISODate);
        const QString description = GeneratedDays::description(d);
        for (int op = 1; op <= operators; ++op) {
            insert.addBindValue(GeneratedDays::operatorCode(op));
            insert.addBindValue(date);
            insert.addBindValue(description);
        }
        exec(insert);
    }
    commit();
}

void DirectDatabase::commitOneRow(const QString& code, QDate day, const QString& description) {
    m_insert.bindValue(0, code);
    m_insert.bindValue(1, day.toString(Qt::ISODate));
    m_insert.bindValue(2, description);
    exec(m_insert);
}

int DirectDatabase::selectDays(const QString& code) {
    m_select.bindValue(0, code);
    exec(m_select);
    int rows = 0;
    while (m_select.next()) {
        const QVariant values[] = {m_select.value(0), m_select.value(1), m_select.value(2)};
        rows += !values[0].isNull();
    }
    m_select.finish();
    return rows;
}

int DirectDatabase::countDays(const QString& code) {
    QSqlQuery count =
        prepared(QStringLiteral("SELECT COUNT(*) FROM FERIOPER WHERE CDOPERADOR = ?"));
    count.addBindValue(code);
    exec(count);
    return count.next() ? count.value(0).toInt() : 0;
}

}  // namespace kov::bench
