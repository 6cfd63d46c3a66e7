// One row of the history of FERIOPER (table HISTFERIOPER) as the server writes it: what happened
// to one operator's day, with the descriptions before and after.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace kov::appserver {

enum class HistoryKind { Included, Changed, Removed, Purged };

struct HistoryEntry {
    HistoryKind kind;
    QString code;  // empty only for a purge of every operator
    QDate day;     // a purge: the day before which the history was erased
    std::optional<QString> oldDescription;
    std::optional<QString> newDescription;
};

// Who made a change and when: the session's operator (empty when the client named none) and the
// moment, in milliseconds since 1970 UTC. One stamp serves every row of one write.
struct HistoryStamp {
    QString author;
    qint64 utcMilliseconds;

    static HistoryStamp now(const QString& author);
};

}  // namespace kov::appserver
