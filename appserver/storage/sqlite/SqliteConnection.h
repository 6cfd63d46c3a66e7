// A SQLite connection through the sqlite3 C API, opened as SqliteFile opens the server's file.
#pragma once

#include <QByteArray>
#include <unordered_map>

#include "storage/common/SqlConnection.h"

struct sqlite3;
struct sqlite3_stmt;

namespace kov::appserver {

class SqliteConnection : public SqlConnection {
public:
    SqliteConnection(QByteArray path, int lockWaitMilliseconds);
    ~SqliteConnection() override;

    std::optional<SqlError> connect() override;
    bool isLost() override { return m_db == nullptr; }
    std::optional<SqlError> run(const char* sql, std::span<const SqlValue> values,
                                const RowVisitor& visit, qint64* changes) override;
    std::optional<SqlError> read(const char* sql, std::span<const SqlValue> values,
                                 const CursorReader& read) override;
    std::optional<SqlError> execute(const char* sql) override;
    bool inAutocommit() override;

private:
    void close();
    sqlite3_stmt* prepared(const char* sql, std::optional<SqlError>* error);
    bool bind(sqlite3_stmt* statement, std::span<const SqlValue> values);
    // The statement prepared and bound, ready to step; null with `error` on a failure.
    sqlite3_stmt* started(const char* sql, std::span<const SqlValue> values,
                          std::optional<SqlError>* error);
    // Resets the statement after its last step (`code`), giving its failure, if any.
    std::optional<SqlError> finished(sqlite3_stmt* statement, int code, qint64* changes);
    SqlError lastError(int code) const;

    QByteArray m_path;
    int m_lockWaitMilliseconds;
    sqlite3* m_db = nullptr;
    std::unordered_map<const char*, sqlite3_stmt*> m_statements;
};

}  // namespace kov::appserver
