// A PostgreSQL connection through libpq: statements prepared once per connection, values sent
// as parameters ($1, $2, ...), rows received in binary form (integers as integers, texts as
// their bytes), so nothing is parsed twice.
#pragma once

#include <QByteArray>
#include <QList>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "storage/common/SqlConnection.h"

struct pg_conn;
struct pg_result;

namespace kov::appserver {

class PostgresConnection : public SqlConnection {
public:
    using Keywords = QList<std::pair<QByteArray, QByteArray>>;
    // libpq's connection keywords and values (host, port, dbname, user, options, ...).
    explicit PostgresConnection(Keywords keywords);
    ~PostgresConnection() override;

    std::optional<SqlError> connect() override;
    bool isLost() override;
    std::optional<SqlError> run(const char* sql, std::span<const SqlValue> values,
                                const RowVisitor& visit, qint64* changes) override;
    std::optional<SqlError> hold(const char* sql, std::span<const SqlValue> values,
                                 int tag) override;
    std::optional<SqlError> read(const char* sql, std::span<const SqlValue> values,
                                 const CursorReader& read) override;
    std::optional<SqlError> begin(const char* sql) override;
    std::optional<SqlError> execute(const char* sql) override;
    bool inAutocommit() override;

private:
    static void noticed(void* self, const pg_result* notice);
    void close();
    // The name the statement is prepared under on this connection; empty on failure.
    QByteArray prepared(const char* sql, int parameterCount, std::optional<SqlError>* error);
    std::optional<SqlError> resultError(pg_result* result) const;
    // A statement not sent yet: a transaction's BEGIN, or a write of one whose result nobody
    // reads. Held statements go out with the next statement whose result is read (at the
    // latest the COMMIT), in one pipeline, so that they cost no round trip of their own.
    struct Pending {
        const char* sql = nullptr;  // a statement without values, or
        QByteArray name;            // a prepared one and its values (null: SQL NULL)
        std::vector<std::optional<std::string>> values;
        int tag = -1;  // given to its failure
    };
    // The prepared statement with its values, ready to send; `error` tells a failure.
    Pending bound(const char* sql, std::span<const SqlValue> values,
                  std::optional<SqlError>* error);
    using OwnedResult = std::unique_ptr<pg_result, void (*)(pg_result*)>;
    bool inTransaction() const;
    // Sends what is pending, the last statement included; its result, or the first failure.
    std::optional<SqlError> sendPending(OwnedResult* last);
    std::optional<SqlError> sendPipeline(const std::vector<Pending>& queue, OwnedResult* last);
    bool send(const Pending& statement);

    Keywords m_keywords;
    pg_conn* m_conn = nullptr;
    std::unordered_map<const char*, QByteArray> m_statements;
    std::vector<Pending> m_pending;
    bool m_farewell = false;  // the server said it ends this session
};

}  // namespace kov::appserver
