// kov_appserver --backup FILE: a consistent copy of the SQLite database, taken by a process of
// its own while the server runs.
#pragma once

#include <QString>
#include <optional>

namespace kov::appserver {

class Backup {
public:
    // Copies the database with SQLite's online backup API in one step: the whole copy runs in
    // one read transaction, which in WAL mode never waits for the server's writers nor makes them
    // wait, and it sees exactly the commits made before it began. (A copy in several steps
    // restarts at every commit of another process, and may never finish under load.) The copy is
    // written beside FILE, checked with PRAGMA integrity_check, made readable by its owner only,
    // and then renamed to FILE, so that FILE is either the old copy or a whole new one.
    // A Portuguese reason on failure.
    static std::optional<QString> write(const QString& databasePath, const QString& file);
};

}  // namespace kov::appserver
