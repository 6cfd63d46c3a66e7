#include "storage/sqlite/SqliteConnection.h"

#include <sqlite3.h>

#include "storage/sqlite/SqliteFile.h"

namespace kov::appserver {

namespace {

class SqliteRow : public SqlRow {
public:
    explicit SqliteRow(sqlite3_stmt* statement) : m_statement(statement) {}
    bool isNull(int column) const override {
        return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
    }
    std::string_view text(int column) const override {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
        return bytes ? std::string_view(bytes, size_t(sqlite3_column_bytes(m_statement, column)))
                     : std::string_view();
    }
    // SQLite gives a null pointer for NULL and only for NULL (an empty text is "").
    std::optional<std::string_view> nullableText(int column) const override {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
        if (!bytes) return std::nullopt;
        return std::string_view(bytes, size_t(sqlite3_column_bytes(m_statement, column)));
    }
    qint64 integer(int column) const override { return sqlite3_column_int64(m_statement, column); }

private:
    sqlite3_stmt* m_statement;
};

}  // namespace

SqliteConnection::SqliteConnection(QByteArray path, int lockWaitMilliseconds)
    : m_path(std::move(path)), m_lockWaitMilliseconds(lockWaitMilliseconds) {}

SqliteConnection::~SqliteConnection() {
    close();
}

void SqliteConnection::close() {
    for (const auto& entry : m_statements) sqlite3_finalize(entry.second);
    m_statements.clear();
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
}

std::optional<SqlError> SqliteConnection::connect() {
    close();
    const int opened = SqliteFile::open(m_path, m_lockWaitMilliseconds, &m_db);
    if (opened != SQLITE_OK) {
        SqlError error = lastError(opened);
        close();
        return error;
    }
    return std::nullopt;
}

sqlite3_stmt* SqliteConnection::prepared(const char* sql, std::optional<SqlError>* error) {
    const auto found = m_statements.find(sql);
    if (found != m_statements.end()) return found->second;
    sqlite3_stmt* statement = nullptr;
    const int code =
        sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (code != SQLITE_OK) {
        *error = lastError(code);
        return nullptr;
    }
    m_statements.emplace(sql, statement);
    return statement;
}

bool SqliteConnection::bind(sqlite3_stmt* statement, std::span<const SqlValue> values) {
    for (size_t i = 0; i < values.size(); ++i) {
        const int index = int(i) + 1;
        const SqlValue& value = values[i];
        int code = SQLITE_OK;
        switch (value.kind()) {
            case SqlValue::Kind::Null:
                code = sqlite3_bind_null(statement, index);
                break;
            case SqlValue::Kind::Text:
                code = sqlite3_bind_text(statement, index, value.textValue().data(),
                                         int(value.textValue().size()), SQLITE_STATIC);
                break;
            case SqlValue::Kind::Integer:
                code = sqlite3_bind_int64(statement, index, value.integerValue());
                break;
        }
        if (code != SQLITE_OK) return false;
    }
    return true;
}

std::optional<SqlError> SqliteConnection::run(const char* sql, std::span<const SqlValue> values,
                                              const RowVisitor& visit, qint64* changes) {
    if (!m_db) return SqlError{SqlError::Kind::Lost, "closed", QStringLiteral("sem conexão")};
    std::optional<SqlError> error;
    sqlite3_stmt* statement = prepared(sql, &error);
    if (!statement) return error;
    if (!bind(statement, values)) {
        error = lastError(sqlite3_errcode(m_db));
    } else {
        const SqliteRow row(statement);
        int code;
        while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
            if (visit) visit(row);
        }
        if (code != SQLITE_DONE)
            error = lastError(code);
        else if (changes)
            *changes = sqlite3_changes64(m_db);
    }
    // Reset at once: a statement left stepping would keep its read snapshot open.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return error;
}

std::optional<SqlError> SqliteConnection::execute(const char* sql) {
    if (!m_db) return SqlError{SqlError::Kind::Lost, "closed", QStringLiteral("sem conexão")};
    const int code = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return lastError(code);
    return std::nullopt;
}

bool SqliteConnection::inAutocommit() {
    return !m_db || sqlite3_get_autocommit(m_db) != 0;
}

SqlError SqliteConnection::lastError(int code) const {
    const int primary = code & 0xff;
    const SqlError::Kind kind = primary == SQLITE_BUSY || primary == SQLITE_LOCKED
                                    ? SqlError::Kind::Busy
                                    : SqlError::Kind::Failed;
    const char* message = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code);
    return SqlError{kind, QByteArray::number(code), QString::fromUtf8(message)};
}

}  // namespace kov::appserver
