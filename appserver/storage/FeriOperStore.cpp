// SQLite stores days as 'YYYY-MM-DD' text and PostgreSQL as dates, which it subtracts from the
// OLE epoch itself: either way a row's day becomes its number by arithmetic, with no date
// object and no parser on the way.
#include "storage/FeriOperStore.h"

#include <QDateTime>

#include "base/TestHooks.h"
#include "storage/Database.h"
#include "storage/DayNumber.h"
#include "storage/HistoryStore.h"
#include "storage/IdempotencyStore.h"
#include "storage/PortableStatements.h"
#include "storage/ReadingBound.h"
#include "storage/postgres/PostgresStatements.h"
#include "storage/sqlite/SqliteStatements.h"

namespace kov::appserver {

namespace {

const SqlStatement kDaysOfOperator{sqlite::kDaysOfOperator, postgres::kDaysOfOperator};
const SqlStatement kDayOfOperator{sqlite::kDayOfOperator, postgres::kDayOfOperator};
const SqlStatement kDaysInRange{sqlite::kDaysInRange, postgres::kDaysInRange};
const SqlStatement kDayExists = SqlStatement::portable(portable::kDayExists);
const SqlStatement kInsertDay = SqlStatement::portable(portable::kInsertDay);
const SqlStatement kModifyDay = SqlStatement::portable(portable::kModifyDay);
const SqlStatement kDeleteDay = SqlStatement::portable(portable::kDeleteDay);
const SqlStatement kRemoveRange{sqlite::kRemoveRange, postgres::kRemoveRange};
// PostgreSQL only: a save on post in one statement, one round trip.
const SqlStatement kInsertDayWithHistory{nullptr, postgres::kInsertDayWithHistory};
const SqlStatement kInsertKeyedDayWithHistory{nullptr, postgres::kInsertKeyedDayWithHistory};

// PostgreSQL, a log of many changes: each change is one statement that fails when it cannot be
// applied, held with its history rows until the COMMIT, so that the whole log goes to the server
// in one pipeline and its first failure aborts the rest; the failure's code tells an unapplied
// change from any other refusal (PostgresStatements.h).
const SqlStatement kInsertDayOrFail{nullptr, postgres::kInsertDayOrFail};
const SqlStatement kModifyDayOrFail{nullptr, postgres::kModifyDayOrFail};
const SqlStatement kDeleteDayOrFail{nullptr, postgres::kDeleteDayOrFail};
const SqlStatement kDayFreeOrFail{nullptr, postgres::kDayFreeOrFail};
constexpr std::string_view kDuplicateKey = "23505";
constexpr std::string_view kNoRowMatched = "22012";

// A row's values as bound: the texts in UTF-8, the day as 'YYYY-MM-DD'.
struct BoundRow {
    explicit BoundRow(const DayRow& row)
        : code(row.code.toUtf8()),
          day(DayNumber::isoText(row.day)),
          description(row.description ? row.description->toUtf8() : QByteArray()),
          hasDescription(row.description.has_value()) {}
    SqlValue descriptionValue() const {
        return hasDescription ? SqlValue::text(description) : SqlValue::null();
    }
    QByteArray code;
    DayText day;
    QByteArray description;
    bool hasDescription;
};

QString describeDay(const DayRow& row, qsizetype number) {
    return QStringLiteral("Alteração %1: o dia %2 do operador %3")
        .arg(number)
        .arg(row.day.toString(QStringLiteral("dd/MM/yyyy")), row.code);
}

StoreFailure alreadyThere(const DayRow& row, qsizetype number) {
    return StoreFailure{describeDay(row, number) + QStringLiteral(" já está cadastrado.")};
}

StoreFailure changedByOthers(const DayRow& row, qsizetype number) {
    return StoreFailure{describeDay(row, number) +
                        QStringLiteral(" foi alterado ou excluído por outro usuário.")};
}

// Runs a write and gives the count of rows it touched, or its failure.
StoreResult<qint64> affected(Database& database, const SqlStatement& statement,
                             std::initializer_list<SqlValue> values) {
    qint64 changes = 0;
    if (std::optional<StoreFailure> failed = database.run(statement, values, nullptr, &changes))
        return *failed;
    return changes;
}

// `unmatched` makes the answer to a statement that touched no row: only then, since its text
// (a formatted date among it) would cost a save more than its reading does.
template <typename Unmatched>
std::optional<StoreFailure> expectOneRow(const StoreResult<qint64>& count,
                                         const Unmatched& unmatched) {
    if (const StoreFailure* failed = std::get_if<StoreFailure>(&count)) return *failed;
    if (std::get<qint64>(count) == 0) return unmatched();
    return std::nullopt;
}

std::optional<StoreFailure> insert(Database& database, const DayRow& row, qsizetype number) {
    const BoundRow bound(row);
    return expectOneRow(affected(database, kInsertDay,
                                 {SqlValue::text(bound.code), SqlValue::text(bound.day.view()),
                                  bound.descriptionValue()}),
                        [&] { return alreadyThere(row, number); });
}

// The history values of a day's inclusion under `stamp`, as the one-statement inserts bind them.
struct BoundInclusion {
    explicit BoundInclusion(const HistoryStamp& stamp)
        : author(stamp.author.toUtf8()), milliseconds(stamp.utcMilliseconds) {}
    static SqlValue kindValue() {
        return SqlValue::text(std::string_view(HistoryStore::kindText(HistoryKind::Included)));
    }
    SqlValue timeValue() const { return SqlValue::integer(milliseconds); }
    SqlValue authorValue() const {
        return author.isEmpty() ? SqlValue::null() : SqlValue::text(author);
    }
    QByteArray author;
    qint64 milliseconds;
};

std::optional<StoreFailure> insertWithHistory(Database& database, const DayRow& row,
                                              const HistoryStamp& stamp) {
    const BoundRow bound(row);
    const BoundInclusion history(stamp);
    return expectOneRow(affected(database, kInsertDayWithHistory,
                                 {SqlValue::text(bound.code), SqlValue::text(bound.day.view()),
                                  bound.descriptionValue(), history.kindValue(),
                                  history.timeValue(), history.authorValue()}),
                        [&] { return alreadyThere(row, 1); });
}

// Whether the keyed one-statement save wrote its rows (true) or nothing (false), or its failure.
StoreResult<bool> insertKeyedWithHistory(Database& database, const DayRow& row,
                                         const HistoryStamp& stamp, const IdempotencyKey& key) {
    const BoundRow bound(row);
    const BoundInclusion history(stamp);
    qint64 written = 0;
    const SqlValue keyText = SqlValue::text(key.key);
    const SqlValue values[] = {
        // the day
        SqlValue::text(bound.code), SqlValue::text(bound.day.view()), bound.descriptionValue(),
        // the key looked for
        keyText,
        // the key's row
        keyText, SqlValue::text(key.method), SqlValue::text(key.paramsHash),
        SqlValue::text(key.result), SqlValue::integer(QDateTime::currentSecsSinceEpoch()),
        // the history row
        history.kindValue(), history.timeValue(), history.authorValue()};
    const std::optional<StoreFailure> failed =
        database.run(kInsertKeyedDayWithHistory, values,
                     [&](const SqlRow& sqlRow) { written = sqlRow.integer(0); });
    if (failed) return *failed;
    return written == 1;
}

std::optional<StoreFailure> remove(Database& database, const DayRow& row, qsizetype number) {
    const BoundRow bound(row);
    return expectOneRow(affected(database, kDeleteDay,
                                 {SqlValue::text(bound.code), SqlValue::text(bound.day.view()),
                                  bound.descriptionValue()}),
                        [&] { return changedByOthers(row, number); });
}

std::optional<StoreFailure> modify(Database& database, const DayChange& change, qsizetype number) {
    const BoundRow next(change.newRow);
    const BoundRow old(change.oldRow);
    if (!change.newRow.sameKey(change.oldRow)) {
        bool taken = false;
        if (std::optional<StoreFailure> failed = database.run(
                kDayExists, {SqlValue::text(next.code), SqlValue::text(next.day.view())},
                [&](const SqlRow&) { taken = true; })) {
            return failed;
        }
        if (taken) return alreadyThere(change.newRow, number);
    }
    return expectOneRow(affected(database, kModifyDay,
                                 {SqlValue::text(next.code), SqlValue::text(next.day.view()),
                                  next.descriptionValue(), SqlValue::text(old.code),
                                  SqlValue::text(old.day.view()), old.descriptionValue()}),
                        [&] { return changedByOthers(change.oldRow, number); });
}

std::optional<StoreFailure> applyOne(Database& database, const DayChange& change,
                                     qsizetype number) {
    switch (change.kind) {
        case wire::ChangeLog::Kind::Insert:
            return insert(database, change.newRow, number);
        case wire::ChangeLog::Kind::Modify:
            return modify(database, change, number);
        case wire::ChangeLog::Kind::Delete:
            return remove(database, change.oldRow, number);
    }
    Q_UNREACHABLE();
}

// What a change did to each day it touched: a modify that keeps its key changed one day, one
// that moves the row removed a day and included another.
QList<HistoryEntry> historyOf(const DayChange& change) {
    const DayRow& before = change.oldRow;
    const DayRow& after = change.newRow;
    const HistoryEntry removed{HistoryKind::Removed, before.code, before.day, before.description,
                               std::nullopt};
    const HistoryEntry included{HistoryKind::Included, after.code, after.day, std::nullopt,
                                after.description};
    switch (change.kind) {
        case wire::ChangeLog::Kind::Insert:
            return {included};
        case wire::ChangeLog::Kind::Delete:
            return {removed};
        case wire::ChangeLog::Kind::Modify:
            if (!after.sameKey(before)) return {removed, included};
            return {HistoryEntry{HistoryKind::Changed, after.code, after.day, before.description,
                                 after.description}};
    }
    Q_UNREACHABLE();
}

std::optional<StoreFailure> recordAll(Database& database, const QList<HistoryEntry>& entries,
                                      const HistoryStamp& stamp) {
    for (const HistoryEntry& entry : entries) {
        if (std::optional<StoreFailure> failed = HistoryStore::record(database, entry, stamp))
            return failed;
    }
    return std::nullopt;
}

// The failure of a held statement whose code is `code`, as `failure` tells it.
template <typename Failure>
Database::Explain whenCode(std::string_view code, const Failure& failure) {
    return [code, failure](const SqlError& error) -> std::optional<StoreFailure> {
        if (std::string_view(error.nativeCode.constData(), size_t(error.nativeCode.size())) != code)
            return std::nullopt;
        return failure();
    };
}

std::optional<StoreFailure> holdInsert(Database& database, const DayRow& row, qsizetype number,
                                       const HistoryStamp& stamp) {
    const BoundRow bound(row);
    const BoundInclusion history(stamp);
    return database.hold(
        kInsertDayOrFail,
        {SqlValue::text(bound.code), SqlValue::text(bound.day.view()), bound.descriptionValue(),
         history.kindValue(), history.timeValue(), history.authorValue()},
        whenCode(kDuplicateKey, [row, number] { return alreadyThere(row, number); }));
}

// A modify or delete that must match the stored row; a modify that moves the row first checks
// that its new day is free, as the one-by-one path does.
std::optional<StoreFailure> holdMatched(Database& database, const DayChange& change,
                                        qsizetype number) {
    const BoundRow old(change.oldRow);
    const Database::Explain stale = whenCode(
        kNoRowMatched, [row = change.oldRow, number] { return changedByOthers(row, number); });
    if (change.kind == wire::ChangeLog::Kind::Delete) {
        return database.hold(
            kDeleteDayOrFail,
            {SqlValue::text(old.code), SqlValue::text(old.day.view()), old.descriptionValue()},
            stale);
    }
    const BoundRow next(change.newRow);
    const auto taken = [row = change.newRow, number] { return alreadyThere(row, number); };
    if (!change.newRow.sameKey(change.oldRow)) {
        if (std::optional<StoreFailure> failed = database.hold(
                kDayFreeOrFail, {SqlValue::text(next.code), SqlValue::text(next.day.view())},
                whenCode(kNoRowMatched, taken)))
            return failed;
    }
    return database.hold(
        kModifyDayOrFail,
        {SqlValue::text(next.code), SqlValue::text(next.day.view()), next.descriptionValue(),
         SqlValue::text(old.code), SqlValue::text(old.day.view()), old.descriptionValue()},
        [stale, duplicate = whenCode(kDuplicateKey, taken)](const SqlError& error) {
            if (std::optional<StoreFailure> explained = stale(error)) return explained;
            return duplicate(error);
        });
}

// Every change and its history rows held for the COMMIT, in the log's order.
std::optional<StoreFailure> holdAll(Database& database, const QList<DayChange>& changes,
                                    const HistoryStamp& stamp) {
    for (qsizetype i = 0; i < changes.size(); ++i) {
        const DayChange& change = changes.at(i);
        if (change.kind == wire::ChangeLog::Kind::Insert) {
            if (std::optional<StoreFailure> failed =
                    holdInsert(database, change.newRow, i + 1, stamp))
                return failed;
            continue;
        }
        if (std::optional<StoreFailure> failed = holdMatched(database, change, i + 1))
            return failed;
        if (std::optional<StoreFailure> failed = recordAll(database, historyOf(change), stamp))
            return failed;
    }
    return std::nullopt;
}

// A row the range removal returned (its day and description) as its history entry; null when the
// stored day is not one.
std::optional<HistoryEntry> removedDay(const SqlRow& row, const QString& code, DayColumn days) {
    const std::optional<int> day = DayNumber::fromColumn(row, 0, days);
    if (!day) return std::nullopt;
    std::optional<QString> description;
    if (const std::optional<std::string_view> bytes = row.nullableText(1))
        description = QString::fromUtf8(bytes->data(), qsizetype(bytes->size()));
    return HistoryEntry{HistoryKind::Removed, code, DayNumber::toDate(*day), description,
                        std::nullopt};
}

StoreFailure badStoredDay() {
    return StoreFailure{QStringLiteral("Erro no banco de dados: um dia armazenado é inválido.")};
}

}  // namespace

std::optional<StoreFailure> FeriOperStore::daysOfOperator(const QString& code,
                                                          const DayReader& read) {
    return select(kDaysOfOperator, code, {}, read);
}

std::optional<StoreFailure> FeriOperStore::dayOfOperator(const QString& code, QDate day,
                                                         const DayReader& read) {
    return select(kDayOfOperator, code, {day}, read);
}

std::optional<StoreFailure> FeriOperStore::daysInRange(const QString& code, QDate first, QDate last,
                                                       const DayReader& read) {
    return select(kDaysInRange, code, {first, last}, read);
}

std::optional<StoreFailure> FeriOperStore::select(const SqlStatement& statement,
                                                  const QString& code,
                                                  std::initializer_list<QDate> days,
                                                  const DayReader& read) {
    const QByteArray codeText = code.toUtf8();
    DayText dayTexts[2];
    qsizetype count = 0;
    for (QDate day : days) dayTexts[count++] = DayNumber::isoText(day);
    const DayColumn dayColumn = m_database.dayColumn();
    bool badDay = false;
    SqlValue values[] = {SqlValue::text(codeText), SqlValue::text(dayTexts[0].view()),
                         SqlValue::text(dayTexts[1].view()), SqlValue::null()};
    values[count + 1] = SqlValue::integer(kMostRowsPerReading + 1);
    const std::optional<StoreFailure> failed = m_database.read(
        statement, std::span<const SqlValue>(values, size_t(count) + 2), [&](SqlCursor& rows) {
            DayCursor cursor(rows, dayColumn);
            read(cursor);
            badDay = cursor.sawBadDay();
        });
    if (!failed && badDay) return badStoredDay();
    return failed;
}

std::optional<StoreFailure> FeriOperStore::removeRange(const QString& code, QDate first, QDate last,
                                                       const HistoryStamp& stamp,
                                                       const std::optional<IdempotencyKey>& key,
                                                       QByteArray* replayed) {
    const QByteArray codeText = code.toUtf8();
    const DayText firstText = DayNumber::isoText(first);
    const DayText lastText = DayNumber::isoText(last);
    const DayColumn days = m_database.dayColumn();
    return write(
        [&](Database& database) -> std::optional<StoreFailure> {
            QList<HistoryEntry> removed;
            bool badDay = false;
            if (std::optional<StoreFailure> failed = database.run(
                    kRemoveRange,
                    {SqlValue::text(codeText), SqlValue::text(firstText.view()),
                     SqlValue::text(lastText.view())},
                    [&](const SqlRow& row) {
                        std::optional<HistoryEntry> entry = removedDay(row, code, days);
                        if (entry)
                            removed.append(std::move(*entry));
                        else
                            badDay = true;
                    })) {
                return failed;
            }
            if (badDay) return badStoredDay();
            return recordAll(database, removed, stamp);
        },
        key, replayed);
}

std::optional<StoreFailure> FeriOperStore::apply(const QList<DayChange>& changes,
                                                 const HistoryStamp& stamp,
                                                 const std::optional<IdempotencyKey>& key,
                                                 QByteArray* replayed) {
    if (changes.isEmpty() && !key) return std::nullopt;
    const bool oneNewDay = changes.size() == 1 &&
                           changes.front().kind == wire::ChangeLog::Kind::Insert &&
                           m_database.backend() == Backend::Postgres;
    if (oneNewDay && !key) {
        return m_database.write(
            [&](Database& database) {
                return insertWithHistory(database, changes.front().newRow, stamp);
            },
            WriteShape::SingleStatement);
    }
    std::optional<StoreFailure> outcome;
    if (oneNewDay && appliedKeyedNewDay(changes.front().newRow, stamp, *key, replayed, &outcome))
        return outcome;
    return write(
        [&](Database& database) -> std::optional<StoreFailure> {
            if (database.backend() == Backend::Postgres) return holdAll(database, changes, stamp);
            for (qsizetype i = 0; i < changes.size(); ++i) {
                if (std::optional<StoreFailure> failed = applyOne(database, changes.at(i), i + 1))
                    return failed;
                if (std::optional<StoreFailure> failed =
                        recordAll(database, historyOf(changes.at(i)), stamp))
                    return failed;
            }
            return std::nullopt;
        },
        key, replayed);
}

// False when the one-statement save could not tell what happened: the long way then decides.
// A lost connection is answered as such, since the statement may have committed and only a
// repeat under the same key can tell.
bool FeriOperStore::appliedKeyedNewDay(const DayRow& row, const HistoryStamp& stamp,
                                       const IdempotencyKey& key, QByteArray* replayed,
                                       std::optional<StoreFailure>* outcome) {
    const StoreResult<bool> written = insertKeyedWithHistory(m_database, row, stamp, key);
    if (const StoreFailure* failed = std::get_if<StoreFailure>(&written)) {
        if (m_database.isConnected()) return false;
        *outcome = *failed;
        return true;
    }
    if (std::get<bool>(written)) {
        TestHooks::committed();
        // The save is committed: a failed prune must not turn it into a failure.
        IdempotencyStore::noteRecorded(m_database);
        return true;
    }
    const StoreResult<std::optional<QByteArray>> found =
        IdempotencyStore::recorded(m_database, key);
    if (const StoreFailure* failed = std::get_if<StoreFailure>(&found)) {
        *outcome = *failed;
    } else if (const std::optional<QByteArray>& result =
                   std::get<std::optional<QByteArray>>(found)) {
        if (replayed) *replayed = *result;
    } else {
        *outcome = alreadyThere(row, 1);
    }
    return true;
}

// A write is never one statement: its history rows, and the key's row, go with the change.
std::optional<StoreFailure> FeriOperStore::write(const Change& change,
                                                 const std::optional<IdempotencyKey>& key,
                                                 QByteArray* replayed) {
    return m_database.write(
        [&](Database& database) -> std::optional<StoreFailure> {
            if (key) {
                const StoreResult<std::optional<QByteArray>> claimed =
                    IdempotencyStore::claim(database, *key);
                if (const StoreFailure* failed = std::get_if<StoreFailure>(&claimed))
                    return *failed;
                if (const std::optional<QByteArray>& recorded =
                        std::get<std::optional<QByteArray>>(claimed)) {
                    if (replayed) *replayed = *recorded;
                    return std::nullopt;
                }
            }
            return change(database);
        },
        WriteShape::Transaction);
}

}  // namespace kov::appserver
