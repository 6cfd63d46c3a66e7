// A statement's text for each backend, with '?' for its parameters (PostgreSQL's connection
// numbers them $1, $2, ... when it prepares the statement). Instances are static: a connection
// keeps its prepared statement under the instance's address.
#pragma once

namespace kov::appserver {

struct SqlStatement {
    const char* sqlite;
    const char* postgres;  // null: the same text as on SQLite
};

}  // namespace kov::appserver
