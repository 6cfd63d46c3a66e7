// SQLite stores days as 'YYYY-MM-DD' text and PostgreSQL as dates, which it subtracts from the
// OLE epoch itself: either way a row's day becomes its number by arithmetic, with no date
// object and no parser on the way.
#include "storage/FeriOperStore.h"

#include <QDateTime>

#include "storage/Database.h"
#include "storage/DayNumber.h"
#include "storage/HistoryStore.h"
#include "storage/IdempotencyStore.h"
#include "storage/TestHooks.h"

namespace kov::appserver {

namespace {

// Every reading is of one operator, so the code is not read back: each row takes the code the
// caller asked for.
#define KOV_SELECT_DAYS(condition)                                                                \
    SqlStatement {                                                                                \
        "SELECT DTFERIOPER, DSFERIOPER FROM FERIOPER WHERE CDOPERADOR = ?" condition              \
        " ORDER BY DTFERIOPER",                                                                   \
            "SELECT DTFERIOPER - DATE '1899-12-30', DSFERIOPER FROM FERIOPER WHERE CDOPERADOR = " \
            "?" condition " ORDER BY DTFERIOPER"                                                  \
    }
const SqlStatement kSelects[] = {KOV_SELECT_DAYS(""), KOV_SELECT_DAYS(" AND DTFERIOPER = ?"),
                                 KOV_SELECT_DAYS(" AND DTFERIOPER BETWEEN ? AND ?")};
#undef KOV_SELECT_DAYS
enum Select { kAllDays, kOneDay, kRange };

// A stored NULL and the empty text the client holds for it compare equal.
#define KOV_MATCH_OLD                                                                      \
    "CDOPERADOR = ? AND DTFERIOPER = ? AND COALESCE(DSFERIOPER, '') = COALESCE(CAST(? AS " \
    "varchar(40)), '')"
const SqlStatement kInsert{
    "INSERT INTO FERIOPER (CDOPERADOR, DTFERIOPER, DSFERIOPER) VALUES (?, ?, ?) "
    "ON CONFLICT (CDOPERADOR, DTFERIOPER) DO NOTHING",
    nullptr};
const SqlStatement kModify{
    "UPDATE FERIOPER SET CDOPERADOR = ?, DTFERIOPER = ?, DSFERIOPER = ? WHERE " KOV_MATCH_OLD,
    nullptr};
const SqlStatement kDelete{"DELETE FROM FERIOPER WHERE " KOV_MATCH_OLD, nullptr};
#undef KOV_MATCH_OLD
const SqlStatement kExists{"SELECT 1 FROM FERIOPER WHERE CDOPERADOR = ? AND DTFERIOPER = ?",
                           nullptr};
// The removed days come back for their history rows.
#define KOV_REMOVE_RANGE(day)                                                                 \
    "DELETE FROM FERIOPER WHERE CDOPERADOR = ? AND DTFERIOPER BETWEEN ? AND ? RETURNING " day \
    ", DSFERIOPER"
const SqlStatement kRemoveRange{KOV_REMOVE_RANGE("DTFERIOPER"),
                                KOV_REMOVE_RANGE("DTFERIOPER - DATE '1899-12-30'")};
#undef KOV_REMOVE_RANGE

// PostgreSQL only: a new day and its history row in one statement, atomic without a
// transaction, so that a log of one new day (the save on post) costs one round trip. A day
// already there inserts neither row.
#define KOV_INSERT_WITH_HISTORY                                                                 \
    "WITH CHANGED AS (INSERT INTO FERIOPER (CDOPERADOR, DTFERIOPER, DSFERIOPER) VALUES (?, "    \
    "CAST(? AS date), CAST(? AS varchar(40))) ON CONFLICT (CDOPERADOR, DTFERIOPER) DO NOTHING " \
    "RETURNING CDOPERADOR, DTFERIOPER, DSFERIOPER) INSERT INTO HISTFERIOPER (CDOPERADOR, "      \
    "DTFERIOPER, TPALTERACAO, DSANTERIOR, DSNOVA, DTALTERACAO, CDOPERSESSAO) SELECT "           \
    "CDOPERADOR, DTFERIOPER, CAST(? AS varchar(10)), NULL, DSFERIOPER, CAST(? AS bigint), "     \
    "CAST(? AS varchar(12)) FROM CHANGED"
const SqlStatement kInsertWithHistory{KOV_INSERT_WITH_HISTORY, KOV_INSERT_WITH_HISTORY};
#undef KOV_INSERT_WITH_HISTORY

// PostgreSQL only: a new day, its history row and its idempotency key in one statement, so that
// the client's save on post (which carries a key) costs one round trip. Nothing is written when
// the key is recorded already (a repeat, or another call's key: the caller then reads the
// record) or the day is there; a key recorded by a concurrent save of another day makes the
// key's insert fail, and the caller runs the save the long way, which tells the two apart.
#define KOV_INSERT_KEYED_WITH_HISTORY                                                              \
    "WITH CHANGED AS (INSERT INTO FERIOPER (CDOPERADOR, DTFERIOPER, DSFERIOPER) SELECT CAST(? AS " \
    "varchar(12)), CAST(? AS date), CAST(? AS varchar(40)) WHERE NOT EXISTS (SELECT 1 FROM "       \
    "IDEMPOTENCY_KEYS WHERE IDEMKEY = CAST(? AS varchar(64))) ON CONFLICT (CDOPERADOR, "           \
    "DTFERIOPER) DO NOTHING RETURNING CDOPERADOR, DTFERIOPER, DSFERIOPER), KEYED AS (INSERT INTO " \
    "IDEMPOTENCY_KEYS (IDEMKEY, METHOD, PARAMS_HASH, RESULT, CREATED_AT) SELECT CAST(? AS "        \
    "varchar(64)), CAST(? AS varchar(40)), CAST(? AS varchar(64)), CAST(? AS text), CAST(? AS "    \
    "bigint) FROM CHANGED), HISTORY AS (INSERT INTO HISTFERIOPER (CDOPERADOR, DTFERIOPER, "        \
    "TPALTERACAO, DSANTERIOR, DSNOVA, DTALTERACAO, CDOPERSESSAO) SELECT CDOPERADOR, DTFERIOPER, "  \
    "CAST(? AS varchar(10)), NULL, DSFERIOPER, CAST(? AS bigint), CAST(? AS varchar(12)) FROM "    \
    "CHANGED) SELECT COUNT(*) FROM CHANGED"
const SqlStatement kInsertKeyedWithHistory{KOV_INSERT_KEYED_WITH_HISTORY,
                                           KOV_INSERT_KEYED_WITH_HISTORY};
#undef KOV_INSERT_KEYED_WITH_HISTORY

// PostgreSQL, a change log of many changes: each change is one statement that fails when it
// cannot be applied, so that all of them, their history rows and the COMMIT go to the server in
// one pipeline, and the first failure aborts the rest of the transaction. An existing day makes
// the insert fail as a duplicate key; an update or delete that matched no row divides by its
// count of rows (zero): the failure's code tells the two apart from any other refusal.
constexpr std::string_view kDuplicateKey = "23505";
constexpr std::string_view kNoRowMatched = "22012";
const SqlStatement kInsertOrFail{
    "WITH CHANGED AS (INSERT INTO FERIOPER (CDOPERADOR, DTFERIOPER, DSFERIOPER) VALUES (?, "
    "CAST(? AS date), CAST(? AS varchar(40))) RETURNING CDOPERADOR, DTFERIOPER, DSFERIOPER) "
    "INSERT INTO HISTFERIOPER (CDOPERADOR, DTFERIOPER, TPALTERACAO, DSANTERIOR, DSNOVA, "
    "DTALTERACAO, CDOPERSESSAO) SELECT CDOPERADOR, DTFERIOPER, CAST(? AS varchar(10)), NULL, "
    "DSFERIOPER, CAST(? AS bigint), CAST(? AS varchar(12)) FROM CHANGED",
    nullptr};
#define KOV_MATCH_OLD_OR_FAIL                                                         \
    "CDOPERADOR = ? AND DTFERIOPER = CAST(? AS date) AND COALESCE(DSFERIOPER, '') = " \
    "COALESCE(CAST(? AS varchar(40)), '') RETURNING 1) SELECT 1 / COUNT(*) FROM CHANGED"
const SqlStatement kModifyOrFail{
    "WITH CHANGED AS (UPDATE FERIOPER SET CDOPERADOR = ?, DTFERIOPER = CAST(? AS date), "
    "DSFERIOPER = CAST(? AS varchar(40)) WHERE " KOV_MATCH_OLD_OR_FAIL,
    nullptr};
const SqlStatement kDeleteOrFail{
    "WITH CHANGED AS (DELETE FROM FERIOPER WHERE " KOV_MATCH_OLD_OR_FAIL, nullptr};
#undef KOV_MATCH_OLD_OR_FAIL
const SqlStatement kFreeOrFail{
    "SELECT 1 / (1 - COUNT(*)) FROM FERIOPER WHERE CDOPERADOR = ? AND DTFERIOPER = CAST(? AS "
    "date)",
    nullptr};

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
    return expectOneRow(affected(database, kInsert,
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
    return expectOneRow(affected(database, kInsertWithHistory,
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
    const std::optional<StoreFailure> failed = database.run(
        kInsertKeyedWithHistory,
        {SqlValue::text(bound.code), SqlValue::text(bound.day.view()), bound.descriptionValue(),
         SqlValue::text(key.key), SqlValue::text(key.key), SqlValue::text(key.method),
         SqlValue::text(key.paramsHash), SqlValue::text(key.result),
         SqlValue::integer(QDateTime::currentSecsSinceEpoch()), history.kindValue(),
         history.timeValue(), history.authorValue()},
        [&](const SqlRow& sqlRow) { written = sqlRow.integer(0); });
    if (failed) return *failed;
    return written == 1;
}

std::optional<StoreFailure> remove(Database& database, const DayRow& row, qsizetype number) {
    const BoundRow bound(row);
    return expectOneRow(affected(database, kDelete,
                                 {SqlValue::text(bound.code), SqlValue::text(bound.day.view()),
                                  bound.descriptionValue()}),
                        [&] { return changedByOthers(row, number); });
}

std::optional<StoreFailure> modify(Database& database, const DayChange& change, qsizetype number) {
    const BoundRow next(change.newRow);
    const BoundRow old(change.oldRow);
    if (!change.newRow.sameKey(change.oldRow)) {
        bool taken = false;
        if (std::optional<StoreFailure> failed =
                database.run(kExists, {SqlValue::text(next.code), SqlValue::text(next.day.view())},
                             [&](const SqlRow&) { taken = true; })) {
            return failed;
        }
        if (taken) return alreadyThere(change.newRow, number);
    }
    return expectOneRow(affected(database, kModify,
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
        kInsertOrFail,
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
            kDeleteOrFail,
            {SqlValue::text(old.code), SqlValue::text(old.day.view()), old.descriptionValue()},
            stale);
    }
    const BoundRow next(change.newRow);
    const auto taken = [row = change.newRow, number] { return alreadyThere(row, number); };
    if (!change.newRow.sameKey(change.oldRow)) {
        if (std::optional<StoreFailure> failed = database.hold(
                kFreeOrFail, {SqlValue::text(next.code), SqlValue::text(next.day.view())},
                whenCode(kNoRowMatched, taken)))
            return failed;
    }
    return database.hold(
        kModifyOrFail,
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
std::optional<HistoryEntry> removedDay(const SqlRow& row, const QString& code, bool textDays) {
    const std::optional<int> day = DayNumber::fromColumn(row, 0, textDays);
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
    return select(kAllDays, code, {}, read);
}

std::optional<StoreFailure> FeriOperStore::dayOfOperator(const QString& code, QDate day,
                                                         const DayReader& read) {
    return select(kOneDay, code, {day}, read);
}

std::optional<StoreFailure> FeriOperStore::daysInRange(const QString& code, QDate first, QDate last,
                                                       const DayReader& read) {
    return select(kRange, code, {first, last}, read);
}

std::optional<StoreFailure> FeriOperStore::select(int statement, const QString& code,
                                                  std::initializer_list<QDate> days,
                                                  const DayReader& read) {
    const QByteArray codeText = code.toUtf8();
    DayText dayTexts[2];
    qsizetype count = 0;
    for (QDate day : days) dayTexts[count++] = DayNumber::isoText(day);
    const bool textDays = m_database.backend() == Backend::Sqlite;
    bool badDay = false;
    const SqlValue values[] = {SqlValue::text(codeText), SqlValue::text(dayTexts[0].view()),
                               SqlValue::text(dayTexts[1].view())};
    const std::optional<StoreFailure> failed =
        m_database.read(kSelects[statement], std::span<const SqlValue>(values, size_t(count) + 1),
                        [&](SqlCursor& rows) {
                            DayCursor cursor(rows, textDays);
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
    const bool textDays = m_database.backend() == Backend::Sqlite;
    return write(
        [&](Database& database) -> std::optional<StoreFailure> {
            QList<HistoryEntry> removed;
            bool badDay = false;
            if (std::optional<StoreFailure> failed = database.run(
                    kRemoveRange,
                    {SqlValue::text(codeText), SqlValue::text(firstText.view()),
                     SqlValue::text(lastText.view())},
                    [&](const SqlRow& row) {
                        std::optional<HistoryEntry> entry = removedDay(row, code, textDays);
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
            true);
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
        false);
}

}  // namespace kov::appserver
