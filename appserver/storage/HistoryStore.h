// The history of FERIOPER (HISTFERIOPER): written only inside the transaction of the change it
// records, read by operator and range, and erased only by a purge, which records itself.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <string_view>

#include "storage/HistoryEntry.h"
#include "storage/StoreFailure.h"

namespace kov::appserver {

class Database;

// One stored row as a reading hands it over, viewed in the database's buffer (valid until the
// visitor returns). Kinds are the texts HistoryStore::kindText gives.
struct StoredHistory {
    std::string_view code;
    int oleDay;
    std::string_view kind;
    std::optional<std::string_view> oldDescription;
    std::optional<std::string_view> newDescription;
    qint64 utcMilliseconds;
    std::optional<std::string_view> author;
};

// Where an operator's history stands: what a calendar feed's validator is made of. Any change
// of the operator's days adds a row, so the count or the last row differs after it, whatever
// order concurrent transactions commit in; a purge of everybody's history counts too.
struct HistoryVersion {
    qint64 rows = 0;
    qint64 lastSeq = 0;
    qint64 lastUtcMilliseconds = 0;  // 0: no row

    bool operator==(const HistoryVersion&) const = default;
};

class HistoryStore {
public:
    using Visitor = std::function<void(const StoredHistory&)>;

    // The Portuguese name of a kind, as stored and shown: "inclusão", "alteração", "exclusão",
    // "expurgo".
    static const char* kindText(HistoryKind kind);

    // Inside the caller's transaction.
    static std::optional<StoreFailure> record(Database& database, const HistoryEntry& entry,
                                              const HistoryStamp& stamp);
    // The operator's rows of days from first to last (both included), and every purge of that
    // operator's or of everybody's history, in the order they were written; at most
    // kMostRowsPerReading + 1 of them (ReadingBound.h).
    static std::optional<StoreFailure> read(Database& database, const QString& code, QDate first,
                                            QDate last, const Visitor& visit);
    // The operator's rows and everybody's purges, counted from the index alone.
    static StoreResult<HistoryVersion> version(Database& database, const QString& code);
    // Erases the rows written before `before` (00:00 UTC) of that operator, or of every operator
    // when `code` is empty, and records the purge, in one transaction of its own. Gives the count
    // of rows erased.
    static StoreResult<qint64> purge(Database& database, const QString& code, QDate before,
                                     const HistoryStamp& stamp);
};

}  // namespace kov::appserver
