// SQLite stores days as 'YYYY-MM-DD' text and PostgreSQL as dates, which it subtracts from the
// OLE epoch itself: either way a row's day becomes its number by arithmetic, with no date
// object and no parser on the way.
#include "storage/FeriOperStore.h"

#include "storage/Database.h"
#include "storage/DayNumber.h"
#include "storage/IdempotencyStore.h"

namespace kov::appserver {

namespace {

// Every reading is of one operator, so the code is not read back: each row takes the code the
// caller asked for.
#define KOV_SELECT_DAYS(condition)                                                               \
    SqlStatement {                                                                               \
        "SELECT DTFERIOPER, DSFERIOPER FROM FERIOPER WHERE CDOPERADOR = ?" condition            \
        " ORDER BY DTFERIOPER",                                                                  \
            "SELECT DTFERIOPER - DATE '1899-12-30', DSFERIOPER FROM FERIOPER WHERE CDOPERADOR = " \
            "?" condition " ORDER BY DTFERIOPER"                                                 \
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
const SqlStatement kRemoveRange{
    "DELETE FROM FERIOPER WHERE CDOPERADOR = ? AND DTFERIOPER BETWEEN ? AND ?", nullptr};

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

// `unmatched` answers a statement that touched no row.
std::optional<StoreFailure> expectOneRow(const StoreResult<qint64>& count,
                                         const StoreFailure& unmatched) {
    if (const StoreFailure* failed = std::get_if<StoreFailure>(&count)) return *failed;
    if (std::get<qint64>(count) == 0) return unmatched;
    return std::nullopt;
}

std::optional<StoreFailure> insert(Database& database, const DayRow& row, qsizetype number) {
    const BoundRow bound(row);
    return expectOneRow(affected(database, kInsert,
                                 {SqlValue::text(bound.code), SqlValue::text(bound.day.view()),
                                  bound.descriptionValue()}),
                        alreadyThere(row, number));
}

std::optional<StoreFailure> remove(Database& database, const DayRow& row, qsizetype number) {
    const BoundRow bound(row);
    return expectOneRow(affected(database, kDelete,
                                 {SqlValue::text(bound.code), SqlValue::text(bound.day.view()),
                                  bound.descriptionValue()}),
                        changedByOthers(row, number));
}

// A modify that moves a row to another key first checks that the key is free: two statements.
bool madeByOneStatement(const DayChange& change) {
    return change.kind != wire::ChangeLog::Kind::Modify || change.newRow.sameKey(change.oldRow);
}

std::optional<StoreFailure> modify(Database& database, const DayChange& change,
                                   qsizetype number) {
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
    return expectOneRow(
        affected(database, kModify,
                 {SqlValue::text(next.code), SqlValue::text(next.day.view()),
                  next.descriptionValue(), SqlValue::text(old.code),
                  SqlValue::text(old.day.view()), old.descriptionValue()}),
        changedByOthers(change.oldRow, number));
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

StoreFailure badStoredDay() {
    return StoreFailure{QStringLiteral("Erro no banco de dados: um dia armazenado é inválido.")};
}

}  // namespace

std::optional<StoreFailure> FeriOperStore::daysOfOperator(const QString& code,
                                                          const DayVisitor& visit) {
    return select(kAllDays, code, {}, visit);
}

std::optional<StoreFailure> FeriOperStore::dayOfOperator(const QString& code, QDate day,
                                                         const DayVisitor& visit) {
    return select(kOneDay, code, {day}, visit);
}

std::optional<StoreFailure> FeriOperStore::daysInRange(const QString& code, QDate first, QDate last,
                                                       const DayVisitor& visit) {
    return select(kRange, code, {first, last}, visit);
}

std::optional<StoreFailure> FeriOperStore::select(int statement, const QString& code,
                                                  std::initializer_list<QDate> days,
                                                  const DayVisitor& visit) {
    const QByteArray codeText = code.toUtf8();
    DayText dayTexts[2];
    qsizetype count = 0;
    for (QDate day : days) dayTexts[count++] = DayNumber::isoText(day);
    const bool textDays = m_database.backend() == Backend::Sqlite;
    bool badDay = false;
    const RowVisitor readRow = [&](const SqlRow& row) {
        std::optional<int> day = textDays ? DayNumber::fromIsoText(row.text(0))
                                          : std::optional<int>(int(row.integer(0)));
        if (!day) {
            badDay = true;
            return;
        }
        visit(StoredDay{*day, row.nullableText(1)});
    };
    const SqlValue values[] = {SqlValue::text(codeText), SqlValue::text(dayTexts[0].view()),
                               SqlValue::text(dayTexts[1].view())};
    const std::optional<StoreFailure> failed = m_database.run(
        kSelects[statement], std::span<const SqlValue>(values, size_t(count) + 1), readRow);
    if (!failed && badDay) return badStoredDay();
    return failed;
}

std::optional<StoreFailure> FeriOperStore::removeRange(const QString& code, QDate first,
                                                       QDate last,
                                                       const std::optional<IdempotencyKey>& key,
                                                       QByteArray* replayed) {
    const QByteArray codeText = code.toUtf8();
    const DayText firstText = DayNumber::isoText(first);
    const DayText lastText = DayNumber::isoText(last);
    return write(
        [&](Database& database) {
            return database.run(kRemoveRange,
                                {SqlValue::text(codeText), SqlValue::text(firstText.view()),
                                 SqlValue::text(lastText.view())});
        },
        true, key, replayed);
}

std::optional<StoreFailure> FeriOperStore::apply(const QList<DayChange>& changes,
                                                 const std::optional<IdempotencyKey>& key,
                                                 QByteArray* replayed) {
    if (changes.isEmpty() && !key) return std::nullopt;
    return write(
        [&](Database& database) -> std::optional<StoreFailure> {
            for (qsizetype i = 0; i < changes.size(); ++i) {
                if (std::optional<StoreFailure> failed = applyOne(database, changes.at(i), i + 1))
                    return failed;
            }
            return std::nullopt;
        },
        changes.size() == 1 && madeByOneStatement(changes.first()), key, replayed);
}

// A keyed write is never one statement: the key's row goes with the change.
std::optional<StoreFailure> FeriOperStore::write(const Change& change, bool oneStatement,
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
        oneStatement && !key);
}

}  // namespace kov::appserver
