// Reads and writes FERIOPER on one database connection.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "storage/DayChange.h"
#include "storage/DayRow.h"
#include "storage/StoreFailure.h"

namespace kov::appserver {

class Database;

// A reading hands its rows to a visitor as they are read, in DTFERIOPER order, so that a caller
// that encodes them keeps no list of its own. Ranges include both ends. Arguments are taken as
// already validated (twelve-digit codes, whole days, short descriptions).
class FeriOperStore {
public:
    using DayVisitor = std::function<void(const DayRow&)>;

    explicit FeriOperStore(Database& database) : m_database(database) {}

    std::optional<StoreFailure> daysOfOperator(const QString& code, const DayVisitor& visit);
    std::optional<StoreFailure> dayOfOperator(const QString& code, QDate day,
                                              const DayVisitor& visit);
    std::optional<StoreFailure> daysInRange(const QString& code, QDate first, QDate last,
                                            const DayVisitor& visit);
    // Committed when it returns; a range without rows is no failure.
    std::optional<StoreFailure> removeRange(const QString& code, QDate first, QDate last);
    // All changes in one transaction (one change made by one statement is its own), committed
    // before it returns, or none of them. A modify or delete matches the stored row on all three
    // columns (a NULL description matches an empty one, since packets send NULL as empty text);
    // no match means another user got there first.
    std::optional<StoreFailure> apply(const QList<DayChange>& changes);

private:
    // `condition` follows "CDOPERADOR = ?"; `values` start with the code.
    std::optional<StoreFailure> select(const QString& condition, const QVariantList& values,
                                       const DayVisitor& visit);
    static bool madeByOneStatement(const DayChange& change);
    std::optional<StoreFailure> applyOne(const DayChange& change, qsizetype number);
    std::optional<StoreFailure> insert(const DayRow& row, qsizetype number);
    std::optional<StoreFailure> modify(const DayChange& change, qsizetype number);
    std::optional<StoreFailure> remove(const DayRow& row, qsizetype number);
    StoreResult<int> affected(const QString& sql, const QVariantList& values);
    StoreResult<bool> exists(const DayRow& key);

    Database& m_database;
};

}  // namespace kov::appserver
