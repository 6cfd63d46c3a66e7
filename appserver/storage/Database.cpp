// Failures reach the client as a Portuguese text of ours (DatabaseErrorText), "Banco de dados
// indisponível: ..." or the SQLite lock-wait text; the database's own words go to the log.
#include "storage/Database.h"

#include <QFile>
#include <QRegularExpression>

#include "base/Log.h"
#include "base/TestHooks.h"
#include "metrics/ServerMetrics.h"
#include "storage/DatabaseErrorText.h"
#include "storage/PortableStatements.h"
#include "storage/SqliteWriteGroup.h"
#include "storage/postgres/PostgresConnection.h"
#include "storage/postgres/PostgresStatements.h"
#include "storage/sqlite/SqliteConnection.h"
#include "storage/sqlite/SqliteStatements.h"

namespace kov::appserver {

namespace {

// Gives the label under which failure() counts an error in the databaseErrors metric. The switch
// has no default, so a compiler that checks enum switches can point out a kind added later.
QString errorKindName(SqlError::Kind kind) {
    switch (kind) {
        case SqlError::Kind::Lost:
            return QStringLiteral("lost");
        case SqlError::Kind::Busy:
            return QStringLiteral("busy");
        case SqlError::Kind::Failed:
            break;
    }
    return QStringLiteral("failed");
}

const SqlStatement kBegin{sqlite::kBegin, postgres::kBegin};
const SqlStatement kCommit = SqlStatement::portable(portable::kCommit);
const SqlStatement kRollback = SqlStatement::portable(portable::kRollback);

// Database asks the returned object to connect later, in connected(). The lock wait is passed to
// SQLite alone.
std::unique_ptr<SqlConnection> makeConnection(const DatabaseUri& uri) {
    if (uri.backend() == Backend::Sqlite) {
        return std::make_unique<SqliteConnection>(uri.sqlitePath().toUtf8(),
                                                  uri.lockWaitMilliseconds());
    }
    return std::make_unique<PostgresConnection>(uri.libpqKeywords());
}

}  // namespace

// The lock wait is rounded up to whole seconds for the busy message: 1500 ms gives (1500 + 999) /
// 1000 = 2 and 5000 ms gives 5, so a wait of a few milliseconds is not told as 0 s.
Database::Database(const DatabaseUri& uri, const QString& /*connectionName*/, const QString& label)
    : m_label(label),
      m_backend(uri.backend()),
      m_lockWaitSeconds((uri.lockWaitMilliseconds() + 999) / 1000),
      m_connection(makeConnection(uri)) {
    // On PostgreSQL the pointer stays null, which is how write() chooses between the group and a
    // direct write.
    if (m_backend == Backend::Sqlite) m_writeGroup = SqliteWriteGroup::forFile(uri.sqlitePath());
}

Database::~Database() = default;

QString Database::unavailableMessage() {
    return QStringLiteral(
        "Banco de dados indisponível: o servidor de aplicação não consegue falar com o banco de "
        "dados. Tente novamente em alguns instantes.");
}

std::optional<StoreFailure> Database::open() {
    // With the flag cleared, connected() calls connect() even if a connection was already held.
    m_connected = false;
    return connected();
}

// Only between transactions: inside one, a lost connection fails the statement instead, and
// the transaction is gone with it.
std::optional<StoreFailure> Database::connected() {
    // A loss shows in two ways: failure() has cleared m_connected after a call met it, or the
    // connection reports it through isLost() before a statement has failed.
    if (m_connected && !m_connection->isLost()) return std::nullopt;
    if (m_connected) qCWarning(lcAppServer).noquote() << m_label << "lost its database connection";
    m_connected = false;
    if (std::optional<SqlError> failed = m_connection->connect()) {
        qCWarning(lcAppServer).noquote() << m_label << "cannot connect to the database, code"
                                         << failed->nativeCode + ':' << failed->text;
        // Lost means here that no connection could be made, so the text is the one for an
        // unreachable database, not failure()'s text about a connection that dropped during a
        // call.
        return StoreFailure{failed->kind == SqlError::Kind::Lost ? unavailableMessage()
                                                                 : failure(*failed).message};
    }
    m_connected = true;
    // Only a connect after an earlier success counts as a reconnect; failed attempts before the
    // first success add nothing.
    if (m_everConnected) metrics::server().databaseReconnects.get().add();
    m_everConnected = true;
    return std::nullopt;
}

const char* Database::textOf(const SqlStatement& statement) const {
    const char* sql = m_backend == Backend::Sqlite ? statement.sqlite : statement.postgres;
    // A statement may have a null text for a backend it was not written for; the assertion catches
    // its use in debug builds.
    Q_ASSERT_X(sql, "Database", "a statement without a text for this backend");
    return sql;
}

std::optional<StoreFailure> Database::run(const SqlStatement& statement,
                                          std::span<const SqlValue> values, const RowVisitor& visit,
                                          qint64* changes) {
    const char* sql = textOf(statement);
    // On a new connection the transaction's earlier statements would be gone, so a loss goes back
    // to the caller, who must roll back.
    if (m_inTransaction) return runOnce(sql, values, visit, changes);
    if (std::optional<StoreFailure> failed = connected()) return failed;
    // failure() clears m_connected only for a lost connection, so an ordinary error, such as a
    // broken constraint, is not repeated below.
    std::optional<StoreFailure> failed = runOnce(sql, values, visit, changes);
    // A reading outside a transaction that found the connection gone is safe to repeat once
    // on a new one (libpq hands rows over only once the whole result has arrived, so the
    // failed run visited none); a write is not, since it may have committed before the loss.
    if (failed && !m_connected && visit && !connected())
        failed = runOnce(sql, values, visit, changes);
    return failed;
}

std::optional<StoreFailure> Database::read(const SqlStatement& statement,
                                           std::span<const SqlValue> values,
                                           const CursorReader& read) {
    const char* sql = textOf(statement);
    // One attempt, kept as a step so that it can be made again with the same values and reader. As
    // in run(), only a loss outside a transaction leads to the second attempt.
    const auto once = [&]() -> std::optional<StoreFailure> {
        if (std::optional<SqlError> failed = m_connection->read(sql, values, read))
            return failure(*failed);
        return std::nullopt;
    };
    if (m_inTransaction) return once();
    if (std::optional<StoreFailure> failed = connected()) return failed;
    std::optional<StoreFailure> failed = once();
    if (failed && !m_connected && !connected()) failed = once();
    return failed;
}

std::optional<StoreFailure> Database::runOnce(const char* sql, std::span<const SqlValue> values,
                                              const RowVisitor& visit, qint64* changes) {
    const std::optional<SqlError> failed = m_connection->run(sql, values, visit, changes);
    if (!failed) return std::nullopt;
    return failure(*failed);
}

std::optional<StoreFailure> Database::hold(const SqlStatement& statement,
                                           std::initializer_list<SqlValue> values,
                                           Explain explain) {
    // The tag is the explanation's position in m_explanations: the third held statement gets 2.
    // failure() finds the explanation by the tag in the error, even when the error comes back from
    // a later call.
    const int tag = int(m_explanations.size());
    // Stored before the statement is handed over, because hold() may itself return the failure
    // that needs it. An empty explanation is stored too, which keeps tags and positions in step.
    m_explanations.push_back(std::move(explain));
    const std::optional<SqlError> failed = m_connection->hold(
        textOf(statement), std::span<const SqlValue>(values.begin(), values.size()), tag);
    if (!failed) return std::nullopt;
    return failure(*failed);
}

std::optional<StoreFailure> Database::execute(const SqlStatement& statement) {
    return execute(textOf(statement));
}

std::optional<StoreFailure> Database::execute(const char* sql) {
    // Outside a transaction, a connection lost during the statement is reported without a second
    // attempt, unlike a reading in run(): the statement may already have taken effect.
    if (!m_inTransaction) {
        if (std::optional<StoreFailure> failed = connected()) return failed;
    }
    if (std::optional<SqlError> failed = m_connection->execute(sql)) return failure(*failed);
    return std::nullopt;
}

std::optional<StoreFailure> Database::executeScript(const QString& resourcePath) {
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly)) {
        return StoreFailure{QStringLiteral("Script de banco ausente: %1").arg(resourcePath)};
    }
    // A ';' separates only when nothing but white space stands between it and a line break: "a;
    // b;" followed by a line break gives the one statement "a; b".
    static const QRegularExpression separator(QStringLiteral(";\\s*\\n"));
    for (const QString& statement : QString::fromUtf8(file.readAll()).split(separator)) {
        // A file that ends with ';' and a line break leaves an empty last piece.
        if (statement.trimmed().isEmpty()) continue;
        // The first failure stops the script. Unless the caller opened a transaction, the
        // statements before it stay in effect.
        if (std::optional<StoreFailure> failed = execute(statement.toUtf8().constData()))
            return failed;
    }
    return std::nullopt;
}

// SQLite keeps BEGIN and COMMIT prepared like any statement; PostgreSQL prepares only queries.
std::optional<StoreFailure> Database::begin() {
    if (std::optional<StoreFailure> failed = connected()) return failed;
    if (std::optional<SqlError> failed = m_connection->begin(textOf(kBegin)))
        return failure(*failed);
    // Set only after BEGIN has succeeded, since from here on run(), read() and execute() no longer
    // reconnect. Clearing the explanations makes the tags start at 0 again.
    m_inTransaction = true;
    m_explanations.clear();
    return std::nullopt;
}

// A failed COMMIT leaves the transaction to rollback().
std::optional<StoreFailure> Database::commit() {
    // m_inTransaction is still set, so COMMIT cannot run on a new connection. The explanations are
    // also kept until it succeeds, because on PostgreSQL the failure of a held statement can come
    // back from this call.
    std::optional<StoreFailure> failed =
        m_backend == Backend::Sqlite ? run(kCommit, {}) : execute(kCommit);
    if (!failed) {
        m_inTransaction = false;
        m_explanations.clear();
    }
    return failed;
}

void Database::rollback() {
    // The transaction may already be over: SQLite ends it by itself on some errors, such as a full
    // disk, or BEGIN never succeeded. A ROLLBACK would then be an error of its own. Its result is
    // ignored, as the caller already has the failure to report.
    if (!m_connection->inAutocommit()) m_connection->execute(textOf(kRollback));
    m_inTransaction = false;
    m_explanations.clear();
}

// The connection is checked by the first statement (or BEGIN) of the work, on the Database that
// runs it.
std::optional<StoreFailure> Database::write(const WriteWork& work, WriteShape shape) {
    // The group takes no `shape`, so the choice below matters only on PostgreSQL.
    if (m_writeGroup) return m_writeGroup->submit(*this, work);
    if (shape == WriteShape::Transaction) return writeTransaction(work);
    // Without BEGIN each statement commits by itself, so the work must hold just one write: of
    // two, the first would stay if the second failed.
    std::optional<StoreFailure> failed = work(*this);
    if (!failed) TestHooks::committed();
    return failed;
}

std::optional<StoreFailure> Database::writeTransaction(const WriteWork& work) {
    std::optional<StoreFailure> failed = begin();
    // Each step runs only if the one before it succeeded, and the first failure is the one
    // returned. rollback() follows even a failed begin(), where it only resets the flags and
    // explanations.
    if (!failed) failed = work(*this);
    if (!failed) failed = commit();
    if (failed) {
        rollback();
        return failed;
    }
    TestHooks::committed();
    return std::nullopt;
}

StoreFailure Database::failure(const SqlError& error) {
    metrics::server().databaseErrors.with({errorKindName(error.kind)}).add();
    // An error without a tag belongs to no held statement. An explanation may be empty or decline
    // by returning null, and then the general texts below apply. An explained failure is counted
    // above but skips the log lines.
    if (error.kind == SqlError::Kind::Failed && error.tag >= 0 &&
        error.tag < int(m_explanations.size()) && m_explanations[size_t(error.tag)]) {
        if (std::optional<StoreFailure> explained = m_explanations[size_t(error.tag)](error))
            return *explained;
    }
    if (error.kind == SqlError::Kind::Lost) {
        qCWarning(lcAppServer).noquote() << m_label << "lost its database connection";
    } else {
        qCWarning(lcAppServer).noquote()
            << m_label << "database error, native code" << error.nativeCode + ':' << error.text;
    }
    switch (error.kind) {
        case SqlError::Kind::Lost:
            // This flag makes the next call outside a transaction reconnect, and run() and read()
            // test it before they repeat a reading.
            m_connected = false;
            return StoreFailure{QStringLiteral(
                "Banco de dados indisponível: a conexão com o banco de dados caiu durante a "
                "chamada. Tente novamente em alguns instantes.")};
        case SqlError::Kind::Busy:
            return StoreFailure{
                QStringLiteral("Banco de dados ocupado: outro processo reteve o arquivo do banco "
                               "por mais de %1 s e a gravação foi cancelada. Tente novamente.")
                    .arg(m_lockWaitSeconds)};
        case SqlError::Kind::Failed:
            break;
    }
    // Lost and Busy have returned above, so only Failed errors are translated there.
    return StoreFailure{DatabaseErrorText::forUser(m_backend, error)};
}

}  // namespace kov::appserver
