// The stored schema's version and the numbered steps that bring a database to this server's.
// Version 0 is the schema of FERIOPER and OPERADOR alone, as servers before versions made it.
#pragma once

#include <functional>
#include <optional>

#include "storage/StoreFailure.h"

namespace kov::appserver {

class Database;

class Migrations {
public:
    // The version this server writes and reads.
    static int latestVersion();
    // The version recorded in the database; 0 for a database made before versions (no
    // SCHEMA_VERSION table). Reads only.
    static std::optional<StoreFailure> recordedVersion(Database& database, int* version);
    // Applies every step above the recorded version, each in a transaction of its own that
    // also records its number; on SQLite the write lock of each step keeps two processes from
    // applying one step twice. A database whose version is newer than this server's is refused.
    static std::optional<StoreFailure> apply(Database& database);
    // Runs the start-up work (tables, migrations, demo rows) holding PostgreSQL's advisory
    // lock of this schema, so that servers started together do it one after the other (even
    // CREATE TABLE IF NOT EXISTS fails when two run at once). On SQLite it just runs.
    static std::optional<StoreFailure> underLock(
        Database& database, const std::function<std::optional<StoreFailure>()>& work);

private:
    // One step: false in `applied` when the database had reached the latest version already.
    static std::optional<StoreFailure> applyNext(Database& database, bool* applied);
};

}  // namespace kov::appserver
