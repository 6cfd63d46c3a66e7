// One connection of a backend's own C library (sqlite3 or libpq), used by one thread at a time.
#pragma once

#include <functional>
#include <optional>
#include <span>

#include "storage/common/SqlError.h"
#include "storage/common/SqlRow.h"
#include "storage/common/SqlValue.h"

namespace kov::appserver {

using RowVisitor = std::function<void(const SqlRow&)>;

// A reading's rows, taken one at a time by its reader: next() moves to the next row and is
// false at the end (or at a failure, which the reading then returns).
class SqlCursor : public SqlRow {
public:
    virtual bool next() = 0;
};
using CursorReader = std::function<void(SqlCursor&)>;

class SqlConnection {
public:
    virtual ~SqlConnection() = default;

    // (Re)connects; statements prepared before are forgotten.
    virtual std::optional<SqlError> connect() = 0;
    // True when the connection can no longer serve (PostgreSQL closed it); cheap, and called
    // only between transactions.
    virtual bool isLost() = 0;
    // Runs `sql`, prepared on first use and kept under that address, with `values` bound as
    // parameters; each row goes to `visit`, and `changes` receives the count of rows written.
    virtual std::optional<SqlError> run(const char* sql, std::span<const SqlValue> values,
                                        const RowVisitor& visit, qint64* changes) = 0;
    // A write inside a transaction whose result nobody reads. A connection to a server may hold
    // it and send it with the next statement whose result is read (at the latest the COMMIT),
    // in one pipeline; its failure then comes back from that statement. Either way a failure of
    // it carries `tag`.
    virtual std::optional<SqlError> hold(const char* sql, std::span<const SqlValue> values,
                                         int tag) {
        std::optional<SqlError> failed = run(sql, values, nullptr, nullptr);
        if (failed) failed->tag = tag;
        return failed;
    }
    // Runs a reading as run() does, handing its rows to `read` as one cursor: the reader loops
    // over them, with no call back per row.
    virtual std::optional<SqlError> read(const char* sql, std::span<const SqlValue> values,
                                         const CursorReader& read) = 0;
    // Opens a transaction with `sql` (BEGIN, BEGIN IMMEDIATE). A connection to a server may
    // hold it back and send it with the transaction's first statement, in one round trip.
    virtual std::optional<SqlError> begin(const char* sql) {
        return run(sql, {}, nullptr, nullptr);
    }
    // Runs statements that take no values and are not kept (table definitions, COMMIT).
    virtual std::optional<SqlError> execute(const char* sql) = 0;
    // SQLite: false while a transaction is open (a failure can end one on its own).
    virtual bool inAutocommit() = 0;
};

}  // namespace kov::appserver
