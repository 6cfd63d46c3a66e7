// A PostgreSQL connection through libpq: statements prepared once per connection, values sent
// as parameters ($1, $2, ...), rows received in binary form (integers as integers, texts as
// their bytes), so nothing is parsed twice.
#pragma once

#include <QByteArray>
#include <QList>
#include <unordered_map>
#include <utility>

#include "storage/SqlConnection.h"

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
    std::optional<SqlError> execute(const char* sql) override;
    bool inAutocommit() override;

private:
    void close();
    // The name the statement is prepared under on this connection; empty on failure.
    QByteArray prepared(const char* sql, int parameterCount, std::optional<SqlError>* error);
    std::optional<SqlError> resultError(pg_result* result) const;

    Keywords m_keywords;
    pg_conn* m_conn = nullptr;
    std::unordered_map<const char*, QByteArray> m_statements;
};

}  // namespace kov::appserver
