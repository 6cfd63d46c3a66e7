// Reads and writes FERIOPER on one database connection.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "storage/DayChange.h"
#include "storage/DayCursor.h"
#include "storage/DayRow.h"
#include "storage/HistoryEntry.h"
#include "storage/IdempotencyKey.h"
#include "storage/StoreFailure.h"
#include "storage/StoredDay.h"

namespace kov::appserver {

class Database;
struct SqlStatement;

// A reading hands its rows to the caller's reader as one cursor, in DTFERIOPER order, so that a
// caller that encodes them keeps no list of its own and is called once, not once a row; at most
// kMostRowsPerReading + 1 of them (ReadingBound.h). Ranges
// include both ends. Arguments are taken as already validated (twelve-digit codes, whole days,
// short descriptions).
//
// A write may carry an idempotency key: when the same call was already committed under it,
// nothing runs and `replayed` receives the result recorded then. Every write records one
// history row per changed day, under `stamp`, in its own transaction (HistoryStore).
class FeriOperStore {
public:
    using DayReader = std::function<void(DayCursor&)>;

    explicit FeriOperStore(Database& database) : m_database(database) {}

    std::optional<StoreFailure> daysOfOperator(const QString& code, const DayReader& read);
    std::optional<StoreFailure> dayOfOperator(const QString& code, QDate day,
                                              const DayReader& read);
    std::optional<StoreFailure> daysInRange(const QString& code, QDate first, QDate last,
                                            const DayReader& read);
    // Committed when it returns; a range without rows is no failure.
    std::optional<StoreFailure> removeRange(const QString& code, QDate first, QDate last,
                                            const HistoryStamp& stamp,
                                            const std::optional<IdempotencyKey>& key = {},
                                            QByteArray* replayed = nullptr);
    // All changes in one transaction, committed before it returns, or none of them. A modify or
    // delete matches the stored row on all three columns (a NULL description matches an empty
    // one, since packets send NULL as empty text); no match means another user got there first.
    // A modify that moves a row to another day or operator is a removal and an inclusion.
    std::optional<StoreFailure> apply(const QList<DayChange>& changes, const HistoryStamp& stamp,
                                      const std::optional<IdempotencyKey>& key = {},
                                      QByteArray* replayed = nullptr);

private:
    using Change = std::function<std::optional<StoreFailure>(Database&)>;
    std::optional<StoreFailure> write(const Change& change,
                                      const std::optional<IdempotencyKey>& key,
                                      QByteArray* replayed);
    // The save on post under a key, in one statement (PostgreSQL): true when that decided the
    // call, its failure (if any) in `outcome`.
    bool appliedKeyedNewDay(const DayRow& row, const HistoryStamp& stamp, const IdempotencyKey& key,
                            QByteArray* replayed, std::optional<StoreFailure>* outcome);
    std::optional<StoreFailure> select(const SqlStatement& statement, const QString& code,
                                       std::initializer_list<QDate> days, const DayReader& read);

    Database& m_database;
};

}  // namespace kov::appserver
