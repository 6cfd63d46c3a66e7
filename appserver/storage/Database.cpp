// Every statement goes through prepare and bound values; no value is ever spliced into SQL.
#include "storage/Database.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include "Log.h"

namespace kov::appserver {

namespace {

// The first line of the driver's text: later lines (PostgreSQL's DETAIL and CONTEXT) can quote
// row values and add nothing the user can act on.
QString firstLine(const QString& text) {
    const QString line = text.section(u'\n', 0, 0).trimmed();
    static const QRegularExpression severity(QStringLiteral("^(ERROR|ERRO|FATAL):\\s*"));
    return QString(line).remove(severity);
}

}  // namespace

Database::Database(const DatabaseUri& uri, const QString& connectionName, const QString& label)
    : m_connectionName(connectionName),
      m_label(label),
      m_backend(uri.backend()),
      m_database(QSqlDatabase::addDatabase(uri.driverName(), connectionName)) {
    uri.configure(m_database);
}

Database::~Database() {
    m_prepared.clear();
    m_database.close();
    m_database = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

std::optional<StoreFailure> Database::open() {
    if (!m_database.open()) {
        return failure(m_database.lastError(),
                       QStringLiteral("Não foi possível conectar ao banco de dados"));
    }
    if (m_backend != Backend::Sqlite) return std::nullopt;
    for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"}) {
        if (std::optional<StoreFailure> failed = executeUnprepared(QLatin1String(pragma)))
            return failed;
    }
    return std::nullopt;
}

QSqlQuery Database::newQuery() const {
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    return query;
}

std::optional<StoreFailure> Database::execute(QSqlQuery& query, const QString& sql,
                                              const QVariantList& values) {
    if (!query.prepare(sql))
        return failure(query.lastError(), QStringLiteral("Erro no banco de dados"));
    for (const QVariant& value : values) query.addBindValue(value);
    if (!query.exec()) return failure(query.lastError(), QStringLiteral("Erro no banco de dados"));
    return std::nullopt;
}

StoreResult<QSqlQuery*> Database::executePrepared(const QString& sql, const QVariantList& values) {
    auto found = m_prepared.find(sql);
    if (found == m_prepared.end()) {
        QSqlQuery query = newQuery();
        if (!query.prepare(sql))
            return failure(query.lastError(), QStringLiteral("Erro no banco de dados"));
        found = m_prepared.emplace(sql, std::move(query)).first;
    }
    QSqlQuery& query = found->second;
    query.finish();
    for (qsizetype i = 0; i < values.size(); ++i) query.bindValue(static_cast<int>(i), values.at(i));
    if (!query.exec()) return failure(query.lastError(), QStringLiteral("Erro no banco de dados"));
    return &query;
}

std::optional<StoreFailure> Database::executeScript(const QString& resourcePath) {
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly)) {
        return StoreFailure{QStringLiteral("Script de banco ausente: %1").arg(resourcePath)};
    }
    static const QRegularExpression separator(QStringLiteral(";\\s*\\n"));
    for (const QString& statement : QString::fromUtf8(file.readAll()).split(separator)) {
        if (statement.trimmed().isEmpty()) continue;
        if (std::optional<StoreFailure> failed = executeUnprepared(statement)) return failed;
    }
    return std::nullopt;
}

std::optional<StoreFailure> Database::begin() {
    return executeUnprepared(m_backend == Backend::Sqlite ? QStringLiteral("BEGIN IMMEDIATE")
                                                          : QStringLiteral("BEGIN"));
}

std::optional<StoreFailure> Database::commit() {
    return executeUnprepared(QStringLiteral("COMMIT"));
}

void Database::rollback() {
    executeUnprepared(QStringLiteral("ROLLBACK"));
}

std::optional<StoreFailure> Database::executeUnprepared(const QString& sql) {
    QSqlQuery query(m_database);
    if (!query.exec(sql))
        return failure(query.lastError(), QStringLiteral("Erro no banco de dados"));
    return std::nullopt;
}

StoreFailure Database::failure(const QSqlError& error, const QString& what) const {
    qCWarning(lcAppServer).noquote() << m_label << "database error, type" << int(error.type())
                                     << "native code" << error.nativeErrorCode();
    const QString detail = firstLine(error.databaseText());
    return StoreFailure{detail.isEmpty() ? what + u'.'
                                         : QStringLiteral("%1: %2").arg(what, detail)};
}

}  // namespace kov::appserver
