// One statement by its text in each backend's dialect (storage/sqlite/SqliteStatements.h and
// storage/postgres/PostgresStatements.h), with '?' for its parameters. A statement that only
// one backend runs leaves the other's text null. A connection keeps its prepared statement under
// the text's address, so texts are those named constants, never built at run time.
#pragma once

namespace kov::appserver {

struct SqlStatement {
    const char* sqlite;
    const char* postgres;
};

}  // namespace kov::appserver
