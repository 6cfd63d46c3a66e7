// What went wrong in one call of a backend's C library.
#pragma once

#include <QByteArray>
#include <QString>

namespace kov::appserver {

struct SqlError {
    enum class Kind {
        Failed,  // the statement was refused (constraint, trigger, syntax)
        Busy,    // SQLite: another process held the write lock for the whole wait
        Lost,    // PostgreSQL: the connection is gone (server restarted, network cut)
    };
    Kind kind = Kind::Failed;
    QByteArray nativeCode;  // SQLite's extended result code, or PostgreSQL's SQLSTATE
    QString text;           // the database's primary message, without DETAIL or CONTEXT
    int tag = -1;           // the tag of the held statement that failed (hold), else -1
};

}  // namespace kov::appserver
