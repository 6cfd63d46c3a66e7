/*
 * Runs SQL on one sqlite3 handle and reports SQLite's failures as SqlError values. A call to run
 * or read goes through started, which finds or prepares the statement and binds its values; a
 * SqliteRow then steps it, and finished turns the last step's code into the result and readies the
 * statement for reuse. Prepared statements are cached while the handle is open, so connect has to
 * succeed first, and close drops the cache together with the handle.
 */
#include "storage/sqlite/SqliteConnection.h"

#include <sqlite3.h>

#include "storage/sqlite/SqliteFile.h"

namespace kov::appserver {

namespace {

// A view over a statement that started has bound: it owns nothing and neither resets nor finalizes
// it. The step code is kept because a false from next can mean the end of the rows or a failure.
class SqliteRow : public SqlCursor {
public:
    explicit SqliteRow(sqlite3_stmt* statement) : m_statement(statement) {}
    bool next() override {
        m_code = sqlite3_step(m_statement);
        return m_code == SQLITE_ROW;
    }
    // The last step's result code.
    int code() const { return m_code; }
    bool isNull(int column) const override {
        return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
    }
    std::string_view text(int column) const override {
        // The text is asked for before its byte count, because that call may convert the value to
        // UTF-8 and the count must refer to the converted form. The view points into SQLite's
        // memory and ends with the next step or reset, so a visitor copies what it keeps.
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
    // SQLITE_OK stands for "not stepped yet"; read relies on it.
    int m_code = SQLITE_OK;
};

}  // namespace

SqliteConnection::SqliteConnection(QByteArray path, int lockWaitMilliseconds)
    : m_path(std::move(path)), m_lockWaitMilliseconds(lockWaitMilliseconds) {}

SqliteConnection::~SqliteConnection() {
    close();
}

void SqliteConnection::close() {
    // Statements go before the handle: sqlite3_close_v2 would otherwise keep the connection alive
    // until the last of them is finalized.
    for (const auto& entry : m_statements) sqlite3_finalize(entry.second);
    m_statements.clear();
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
}

std::optional<SqlError> SqliteConnection::connect() {
    close();
    const int opened = SqliteFile::open(m_path, m_lockWaitMilliseconds, &m_db);
    if (opened != SQLITE_OK) {
        // Taken before close, since the message is read from the handle that close gives up.
        // Afterwards m_db is null and isLost answers true.
        SqlError error = lastError(opened);
        close();
        return error;
    }
    return std::nullopt;
}

// The cache key is the address of the text, not its characters, so `sql` must be a constant that
// keeps its address and content while the connection is open. A failed preparation is not cached,
// and the next call tries again.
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
        // SQLite numbers parameters from 1, so values[0] goes to parameter 1.
        const int index = int(i) + 1;
        const SqlValue& value = values[i];
        int code = SQLITE_OK;
        switch (value.kind()) {
            case SqlValue::Kind::Null:
                code = sqlite3_bind_null(statement, index);
                break;
            case SqlValue::Kind::Text:
                // SQLITE_STATIC makes SQLite keep the pointer without copying the bytes; the
                // caller's values must live until finished clears the bindings.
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

sqlite3_stmt* SqliteConnection::started(const char* sql, std::span<const SqlValue> values,
                                        std::optional<SqlError>* error) {
    if (!m_db) {
        *error = SqlError{SqlError::Kind::Lost, "closed", QStringLiteral("sem conexão")};
        return nullptr;
    }
    sqlite3_stmt* statement = prepared(sql, error);
    if (!statement) return nullptr;
    if (bind(statement, values)) return statement;
    *error = lastError(sqlite3_errcode(m_db));
    // The statement stays cached, so values bound before the failing one are dropped here instead
    // of reaching its next use.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return nullptr;
}

std::optional<SqlError> SqliteConnection::finished(sqlite3_stmt* statement, int code,
                                                   qint64* changes) {
    std::optional<SqlError> error;
    // Only SQLITE_DONE is success, and `changes` is written in that case alone.
    if (code != SQLITE_DONE)
        error = lastError(code);
    else if (changes)
        *changes = sqlite3_changes64(m_db);
    // Reset at once: a statement left stepping would keep its read snapshot open.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return error;
}

std::optional<SqlError> SqliteConnection::run(const char* sql, std::span<const SqlValue> values,
                                              const RowVisitor& visit, qint64* changes) {
    std::optional<SqlError> error;
    sqlite3_stmt* statement = started(sql, values, &error);
    if (!statement) return error;
    SqliteRow row(statement);
    while (row.next()) {
        if (visit) visit(row);
    }
    return finished(statement, row.code(), changes);
}

std::optional<SqlError> SqliteConnection::read(const char* sql, std::span<const SqlValue> values,
                                               const CursorReader& read) {
    std::optional<SqlError> error;
    sqlite3_stmt* statement = started(sql, values, &error);
    if (!statement) return error;
    SqliteRow rows(statement);
    read(rows);
    // A reader that stopped early leaves the statement on a row; it is done all the same.
    const int code = rows.code() == SQLITE_ROW ? SQLITE_DONE : rows.code();
    // SQLITE_OK means the reader never asked for a row, which is no failure either.
    return finished(statement, code == SQLITE_OK ? SQLITE_DONE : code, nullptr);
}

std::optional<SqlError> SqliteConnection::execute(const char* sql) {
    if (!m_db) return SqlError{SqlError::Kind::Lost, "closed", QStringLiteral("sem conexão")};
    const int code = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return lastError(code);
    return std::nullopt;
}

bool SqliteConnection::inAutocommit() {
    // Without a handle no transaction can be open, hence true.
    return !m_db || sqlite3_get_autocommit(m_db) != 0;
}

SqlError SqliteConnection::lastError(int code) const {
    // Extended codes carry the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, and
    // 517 & 0xff gives 5, SQLITE_BUSY, so it counts as Busy. The SqlError still receives the full
    // 517.
    const int primary = code & 0xff;
    const SqlError::Kind kind = primary == SQLITE_BUSY || primary == SQLITE_LOCKED
                                    ? SqlError::Kind::Busy
                                    : SqlError::Kind::Failed;
    const char* message = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code);
    return SqlError{kind, QByteArray::number(code), QString::fromUtf8(message)};
}

}  // namespace kov::appserver
