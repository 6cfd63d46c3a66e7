// Memory statistics are turned off before SQLite initialises: with them on, every allocation
// takes one process-wide lock, and concurrent readers queue on it.
#include "storage/sqlite/SqliteFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <mutex>

namespace kov::appserver {

namespace {

void configureLibraryOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        // Each connection is used by one thread at a time, so its own mutex is not needed.
        sqlite3_config(SQLITE_CONFIG_MULTITHREAD);
        sqlite3_initialize();
    });
}

// A new file is made readable by its owner only; SQLite gives its journal files the same mode.
void createPrivately(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
}

}  // namespace

int SqliteFile::open(const QByteArray& path, int lockWaitMilliseconds, sqlite3** db) {
    configureLibraryOnce();
    createPrivately(path);
    const int opened =
        sqlite3_open_v2(path.constData(), db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (opened != SQLITE_OK) return opened;
    sqlite3_extended_result_codes(*db, 1);
    sqlite3_busy_timeout(*db, lockWaitMilliseconds);
    for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"}) {
        const int code = sqlite3_exec(*db, pragma, nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) return code;
    }
    return SQLITE_OK;
}

}  // namespace kov::appserver
