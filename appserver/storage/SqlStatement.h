// One statement by its text for each backend: the same named text for both
// (storage/PortableStatements.h), or each backend's own (storage/sqlite/SqliteStatements.h,
// storage/postgres/PostgresStatements.h), with '?' for its parameters. A statement that only one
// backend runs leaves the other's text null. A connection keeps its prepared statement under the
// text's address, so texts are those named constants, never built at run time.
#pragma once

namespace kov::appserver {

struct SqlStatement {
    // A statement both backends run as it is.
    static constexpr SqlStatement portable(const char* text) { return {text, text}; }

    const char* sqlite;
    const char* postgres;
};

}  // namespace kov::appserver
