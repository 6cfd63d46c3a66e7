// How the server opens its SQLite file; the benchmark opens it the same way, so that its bare
// limits are measured on the server's settings.
#pragma once

#include <QByteArray>

struct sqlite3;

namespace kov::appserver {

class SqliteFile {
public:
    // Opens `path` through the sqlite3 C API: the library set up once for the process (memory
    // statistics off, one thread per connection at a time), a new file readable by its owner
    // only, extended result codes, WAL journal, synchronous=FULL (a commit is on disk before it
    // is reported) and a bounded wait for another process's write lock. Returns SQLite's result
    // code; `*db` is the handle, which on a failure tells the reason and must still be closed.
    static int open(const QByteArray& path, int lockWaitMilliseconds, sqlite3** db);
};

}  // namespace kov::appserver
