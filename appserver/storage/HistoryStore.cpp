// Days are stored as FERIOPER stores them ('YYYY-MM-DD' text on SQLite, dates on PostgreSQL) and
// read back as day numbers by arithmetic; moments are integers of milliseconds since 1970 UTC on
// both, so a purge compares numbers and no time zone takes part.
#include "storage/HistoryStore.h"

#include <QDateTime>
#include <QTimeZone>

#include "storage/Database.h"
#include "storage/DayNumber.h"
#include "storage/PortableStatements.h"
#include "storage/ReadingBound.h"
#include "storage/postgres/PostgresStatements.h"
#include "storage/sqlite/SqliteStatements.h"

namespace kov::appserver {

namespace {

const SqlStatement kInsertHistory = SqlStatement::portable(portable::kInsertHistory);
// The two texts go in this order, SQLite then PostgreSQL. Both must take the same parameters and
// give the same columns, since read() binds and decodes them in one way for either backend.
const SqlStatement kHistoryOfDays{sqlite::kHistoryOfDays, postgres::kHistoryOfDays};
const SqlStatement kPurgeHistoryOfOperator =
    SqlStatement::portable(portable::kPurgeHistoryOfOperator);
const SqlStatement kPurgeHistory = SqlStatement::portable(portable::kPurgeHistory);
const SqlStatement kHistoryVersion = SqlStatement::portable(portable::kHistoryVersion);

// An absent description is stored as NULL and an empty one as empty text, so a row still tells
// "there was none" from "it was blank".
SqlValue optionalText(const std::optional<QByteArray>& text) {
    return text ? SqlValue::text(*text) : SqlValue::null();
}

std::optional<QByteArray> utf8(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    return text->toUtf8();
}

// The result is in the unit of HistoryStamp::utcMilliseconds, so the two compare directly:
// 1970-01-02 gives 86400000.
qint64 startOfDayUtc(QDate day) {
    return QDateTime(day, QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch();
}

// Within the 40 characters of DSNOVA for any count; the row's day is the cut-off.
QString purgeSummary(qint64 erased) {
    return QStringLiteral("%1 registro(s) expurgado(s)").arg(erased);
}

}  // namespace

// The clock is read here and not again in record(), so rows written under one stamp carry the same
// moment.
HistoryStamp HistoryStamp::now(const QString& author) {
    return HistoryStamp{author, QDateTime::currentMSecsSinceEpoch()};
}

// record() stores these texts, so rewording one leaves the rows already written with the former
// text. The literal's bytes reach the database without conversion, so they must be UTF-8 in the
// compiled program.
const char* HistoryStore::kindText(HistoryKind kind) {
    switch (kind) {
        case HistoryKind::Included:
            return "inclusão";
        case HistoryKind::Changed:
            return "alteração";
        case HistoryKind::Removed:
            return "exclusão";
        case HistoryKind::Purged:
            return "expurgo";
    }
    // A new HistoryKind needs its own case above: reaching this point is undefined behaviour.
    Q_UNREACHABLE();
}

// Opens no transaction of its own: the row stands or falls with the caller's, which must act on a
// returned failure.
std::optional<StoreFailure> HistoryStore::record(Database& database, const HistoryEntry& entry,
                                                 const HistoryStamp& stamp) {
    const QByteArray code = entry.code.toUtf8();
    const DayText day = DayNumber::isoText(entry.day);
    const std::optional<QByteArray> oldText = utf8(entry.oldDescription);
    const std::optional<QByteArray> newText = utf8(entry.newDescription);
    const QByteArray author = stamp.author.toUtf8();
    // The values follow the order of the statement's parameters. An empty author becomes NULL,
    // while an empty code, as in a purge of every operator, stays empty text.
    return database.run(
        kInsertHistory,
        {SqlValue::text(code), SqlValue::text(day.view()),
         SqlValue::text(std::string_view(kindText(entry.kind))), optionalText(oldText),
         optionalText(newText), SqlValue::integer(stamp.utcMilliseconds),
         stamp.author.isEmpty() ? SqlValue::null() : SqlValue::text(author)});
}

std::optional<StoreFailure> HistoryStore::read(Database& database, const QString& code, QDate first,
                                               QDate last, const Visitor& visit) {
    const QByteArray codeText = code.toUtf8();
    const DayText firstText = DayNumber::isoText(first);
    const DayText lastText = DayNumber::isoText(last);
    const DayColumn days = database.dayColumn();
    bool badDay = false;
    // The limit is one row above the bound, so a caller that receives kMostRowsPerReading + 1 rows
    // can tell that the reading was cut short.
    std::optional<StoreFailure> failed = database.run(
        kHistoryOfDays,
        {SqlValue::text(codeText), SqlValue::text(firstText.view()),
         SqlValue::text(lastText.view()), SqlValue::text(codeText),
         SqlValue::integer(kMostRowsPerReading + 1)},
        [&](const SqlRow& row) {
            const std::optional<int> day = DayNumber::fromColumn(row, 1, days);
            // A row whose day can't be decoded is skipped and the reading goes on. The visitor may
            // thus have received rows before and after it, though the call ends in a failure.
            if (!day) {
                badDay = true;
                return;
            }
            visit(StoredHistory{row.text(0), *day, row.text(2), row.nullableText(3),
                                row.nullableText(4), row.integer(5), row.nullableText(6)});
        });
    // A failure of the database itself takes precedence over the invalid day.
    if (!failed && badDay)
        failed = StoreFailure{
            QStringLiteral("Erro no banco de dados: um dia armazenado no histórico é inválido.")};
    return failed;
}

StoreResult<HistoryVersion> HistoryStore::version(Database& database, const QString& code) {
    const QByteArray codeText = code.toUtf8();
    // Stays all zeros if the statement hands over no row.
    HistoryVersion version;
    const std::optional<StoreFailure> failed =
        database.run(kHistoryVersion, {SqlValue::text(codeText)}, [&](const SqlRow& row) {
            version = HistoryVersion{row.integer(0), row.integer(1), row.integer(2)};
        });
    if (failed) return *failed;
    return version;
}

StoreResult<qint64> HistoryStore::purge(Database& database, const QString& code, QDate before,
                                        const HistoryStamp& stamp) {
    const QByteArray codeText = code.toUtf8();
    const qint64 cutoff = startOfDayUtc(before);
    qint64 erased = 0;
    // The deletion and its record share one transaction, so history can't vanish without a row
    // that says so.
    const std::optional<StoreFailure> failed = database.write(
        [&](Database& writer) -> std::optional<StoreFailure> {
            // An empty code selects the statement for every operator, which takes the cut-off
            // alone. Both forms leave the count of deleted rows in `erased`.
            const std::optional<StoreFailure> deleted =
                code.isEmpty()
                    ? writer.run(kPurgeHistory, {SqlValue::integer(cutoff)}, nullptr, &erased)
                    : writer.run(kPurgeHistoryOfOperator,
                                 {SqlValue::integer(cutoff), SqlValue::text(codeText)}, nullptr,
                                 &erased);
            if (deleted) return deleted;
            // Must follow the deletion, whose count it stores: 12 rows erased give "12 registro(s)
            // expurgado(s)" as the new description, with no old one. A purge that erases nothing
            // is recorded too.
            return record(
                writer,
                HistoryEntry{HistoryKind::Purged, code, before, std::nullopt, purgeSummary(erased)},
                stamp);
        },
        WriteShape::Transaction);
    if (failed) return *failed;
    return erased;
}

}  // namespace kov::appserver
