// Reads and writes FERIOPER on one database connection.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "DayChange.h"
#include "DayRow.h"
#include "StoreFailure.h"

namespace kov::appserver {

class Database;

// Every list comes ordered by DTFERIOPER. Ranges include both ends. Arguments are taken as
// already validated (twelve-digit codes, whole days, short descriptions).
class FeriOperStore {
public:
    explicit FeriOperStore(Database& database) : m_database(database) {}

    StoreResult<QList<DayRow>> daysOfOperator(const QString& code);
    StoreResult<QList<DayRow>> dayOfOperator(const QString& code, QDate day);
    StoreResult<QList<DayRow>> daysInRange(const QString& code, QDate first, QDate last);
    // Committed when it returns; a range without rows is no failure.
    std::optional<StoreFailure> removeRange(const QString& code, QDate first, QDate last);
    // All changes in one transaction, committed before it returns, or none of them. A modify or
    // delete matches the stored row on all three columns (a NULL description matches an empty
    // one, since packets send NULL as empty text); no match means another user got there first.
    std::optional<StoreFailure> apply(const QList<DayChange>& changes);

private:
    StoreResult<QList<DayRow>> select(const QString& condition, const QVariantList& values);
    std::optional<StoreFailure> applyOne(const DayChange& change, qsizetype number);
    std::optional<StoreFailure> insert(const DayRow& row, qsizetype number);
    std::optional<StoreFailure> modify(const DayChange& change, qsizetype number);
    std::optional<StoreFailure> remove(const DayRow& row, qsizetype number);
    StoreResult<int> affected(const QString& sql, const QVariantList& values);
    StoreResult<bool> exists(const DayRow& key);

    Database& m_database;
};

}  // namespace kov::appserver
