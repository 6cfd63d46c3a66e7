// kov_appserver --backup on PostgreSQL: pg_dump's custom format, the one pg_restore reads
// selectively and in parallel, of the database the settings name.
#pragma once

#include <QString>
#include <optional>

namespace kov::appserver {

class DatabaseUri;

class PostgresDump {
public:
    // Runs pg_dump (postgresql-client) into a file beside FILE, checks that pg_restore --list
    // reads it, and publishes it as FILE (BackupFile). The password, when the URI holds one,
    // reaches pg_dump through PGPASSWORD, never its command line. A Portuguese reason on
    // failure, with pg_dump's own message.
    static std::optional<QString> write(const DatabaseUri& database, const QString& file);
};

}  // namespace kov::appserver
