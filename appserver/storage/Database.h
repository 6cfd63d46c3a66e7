// One database connection (sqlite3 or libpq), used by one thread at a time. It holds no
// client's state and never leaves a transaction open between calls, so one instance can serve
// many clients in turn; several instances may work on the same database at once.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "storage/DatabaseUri.h"
#include "storage/DayNumber.h"
#include "storage/SqlStatement.h"
#include "storage/StoreFailure.h"
#include "storage/common/SqlConnection.h"

namespace kov::appserver {

class SqliteWriteGroup;

// Whether a write needs a transaction of its own (several statements), or is a single statement,
// atomic and durable by itself.
enum class WriteShape { Transaction, SingleStatement };

class Database {
public:
    // `label` names the owner in log lines ("connection 3"). `connectionName` is kept for
    // callers that name their connections; the C libraries need no registry.
    Database(const DatabaseUri& uri, const QString& connectionName, const QString& label);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Connects now. A failure is no final state: every later call tries again first, and a
    // connection PostgreSQL dropped is replaced the same way.
    std::optional<StoreFailure> open();
    Backend backend() const { return m_backend; }
    // How this backend's statements return a day.
    DayColumn dayColumn() const {
        return m_backend == Backend::Sqlite ? DayColumn::IsoText : DayColumn::DayNumber;
    }
    const QString& label() const { return m_label; }

    // Runs one statement with its values bound as parameters; rows go to `visit`, the count of
    // rows written to `changes`. A failure is logged with the database's native code and its
    // own first line (PostgreSQL's DETAIL, which can quote a row, is never read) and returned
    // with a Portuguese message of ours.
    std::optional<StoreFailure> run(const SqlStatement& statement,
                                    std::initializer_list<SqlValue> values,
                                    const RowVisitor& visit = nullptr, qint64* changes = nullptr) {
        return run(statement, std::span<const SqlValue>(values.begin(), values.size()), visit,
                   changes);
    }
    std::optional<StoreFailure> run(const SqlStatement& statement, std::span<const SqlValue> values,
                                    const RowVisitor& visit = nullptr, qint64* changes = nullptr);
    // A reading whose rows go to `read` as one cursor (see SqlConnection::read); repeated once
    // on a new connection, as run() repeats a reading, when the connection was found lost.
    std::optional<StoreFailure> read(const SqlStatement& statement,
                                     std::span<const SqlValue> values, const CursorReader& read);
    // Inside a transaction: a write whose result is not read. PostgreSQL sends it with the
    // transaction's next reading or its COMMIT, in one pipeline, so that many of them cost one
    // round trip; its failure then comes back from that call. `explain` turns a failure of this
    // statement into the caller's own failure (none: the database's text stands).
    using Explain = std::function<std::optional<StoreFailure>(const SqlError&)>;
    std::optional<StoreFailure> hold(const SqlStatement& statement,
                                     std::initializer_list<SqlValue> values, Explain explain);
    // Statements without values, not kept prepared (table definitions, locks); `sql` is text in
    // this backend's dialect.
    std::optional<StoreFailure> execute(const SqlStatement& statement);
    std::optional<StoreFailure> execute(const char* sql);
    // The statements of a resource file, separated by lines that end with ';'.
    std::optional<StoreFailure> executeScript(const QString& resourcePath);

    // A transaction of this connection's own (start-up work: schema, migrations, demo rows).
    // On SQLite it takes the write lock at once (BEGIN IMMEDIATE).
    std::optional<StoreFailure> begin();
    std::optional<StoreFailure> commit();
    void rollback();

    // A change of clients' data, all of it or nothing, committed before this returns.
    // On SQLite the process's connections to the file take turns writing: whoever finds no
    // writer at work commits the queued changes of all clients in one transaction, each change
    // in a savepoint of its own (a failing one rolls back alone), so concurrent saves share one
    // disk flush; `work` may then run on another thread's Database, given as its argument.
    // On PostgreSQL each change is its own transaction, or none for a single statement.
    using WriteWork = std::function<std::optional<StoreFailure>(Database&)>;
    std::optional<StoreFailure> write(const WriteWork& work, WriteShape shape);

    // False once a call found the connection lost, until the next call connects again.
    bool isConnected() const { return m_connected; }

    // The Portuguese text of a database that cannot be reached.
    static QString unavailableMessage();

private:
    friend class SqliteWriteGroup;
    // The statement's text in this backend's dialect.
    const char* textOf(const SqlStatement& statement) const;
    std::optional<StoreFailure> connected();
    std::optional<StoreFailure> runOnce(const char* sql, std::span<const SqlValue> values,
                                        const RowVisitor& visit, qint64* changes);
    StoreFailure failure(const SqlError& error);
    std::optional<StoreFailure> writeTransaction(const WriteWork& work);

    QString m_label;
    Backend m_backend;
    int m_lockWaitSeconds;
    std::unique_ptr<SqlConnection> m_connection;
    bool m_connected = false;
    bool m_everConnected = false;  // a later connect is a reconnect
    // Between begin() and commit() or rollback(): a lost connection is then never replaced,
    // so no statement of a transaction can run outside it.
    bool m_inTransaction = false;
    std::shared_ptr<SqliteWriteGroup> m_writeGroup;  // SQLite only
    // The explanations of the open transaction's held statements, by tag.
    std::vector<Explain> m_explanations;
};

}  // namespace kov::appserver
