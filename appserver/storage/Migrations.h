// The stored schema's version and the numbered steps that bring a database to this server's.
// Version 0 is the schema of FERIOPER and OPERADOR alone, as servers before versions made it.
#pragma once

#include <optional>

#include "storage/StoreFailure.h"

namespace kov::appserver {

class Database;

class Migrations {
public:
    // The version this server writes and reads.
    static int latestVersion();
    // Applies every step above the recorded version, each in a transaction of its own that
    // also records its number. On PostgreSQL the whole run holds an advisory lock, so servers
    // started together migrate once; on SQLite the write lock of each step does the same. A
    // database whose version is newer than this server's is refused.
    static std::optional<StoreFailure> apply(Database& database);

private:
    static std::optional<StoreFailure> applyLocked(Database& database);
    // One step: false in `applied` when the database had reached the latest version already.
    static std::optional<StoreFailure> applyNext(Database& database, bool* applied);
};

}  // namespace kov::appserver
