// Days are bound as 'YYYY-MM-DD' text: SQLite stores that text and PostgreSQL casts it to DATE,
// so one set of statements serves both, and no time zone ever enters.
#include "FeriOperStore.h"

#include <QSqlQuery>

#include "Database.h"

namespace kov::appserver {

namespace {

// Ends in WHERE because select() appends a condition and then kOrder. readRow takes the columns by
// position, so their order here must not change alone.
const char kSelect[] = "SELECT CDOPERADOR, DTFERIOPER, DSFERIOPER FROM FERIOPER WHERE ";
const char kOrder[] = " ORDER BY DTFERIOPER";
// A stored NULL and the empty text the client holds for it compare equal.
const char kMatchOld[] =
    "CDOPERADOR = ? AND DTFERIOPER = ? AND COALESCE(DSFERIOPER, '') = COALESCE(CAST(? AS "
    "varchar(40)), '')";

QVariant bindDay(QDate day) {
    return day.toString(Qt::ISODate);
}

// A missing description becomes a null QVariant that still has the type QString, which binds as
// NULL and not as empty text.
QVariant bindDescription(const std::optional<QString>& description) {
    return description ? QVariant(*description) : QVariant(QMetaType::fromType<QString>());
}

QVariantList keyValues(const DayRow& row) {
    return {row.code, bindDay(row.day)};
}

// The order fits three places: the column list of the INSERT, the SET list of the UPDATE and the
// placeholders of kMatchOld. Changing it means changing all of them.
QVariantList allValues(const DayRow& row) {
    return {row.code, bindDay(row.day), bindDescription(row.description)};
}

// Starts a message that the callers finish. Change 2 on 5 March 2024 gives "Alteração 2: o dia
// 05/03/2024 do operador 000000000002". Day and code go in through one arg call, so a percent sign
// in the code is not taken for a placeholder.
QString describeDay(const DayRow& row, qsizetype number) {
    return QStringLiteral("Alteração %1: o dia %2 do operador %3")
        .arg(number)
        .arg(row.day.toString(QStringLiteral("dd/MM/yyyy")), row.code);
}

DayRow readRow(const QSqlQuery& query) {
    const QVariant description = query.value(2);
    return DayRow{
        query.value(0).toString(), query.value(1).toDate(),
        description.isNull() ? std::nullopt : std::optional<QString>(description.toString())};
}

}  // namespace

StoreResult<QList<DayRow>> FeriOperStore::daysOfOperator(const QString& code) {
    return select(QStringLiteral("CDOPERADOR = ?"), {code});
}

StoreResult<QList<DayRow>> FeriOperStore::dayOfOperator(const QString& code, QDate day) {
    return select(QStringLiteral("CDOPERADOR = ? AND DTFERIOPER = ?"), {code, bindDay(day)});
}

StoreResult<QList<DayRow>> FeriOperStore::daysInRange(const QString& code, QDate first,
                                                      QDate last) {
    // BETWEEN includes both ends, and a range whose first day is after its last matches no row.
    return select(QStringLiteral("CDOPERADOR = ? AND DTFERIOPER BETWEEN ? AND ?"),
                  {code, bindDay(first), bindDay(last)});
}

std::optional<StoreFailure> FeriOperStore::removeRange(const QString& code, QDate first,
                                                       QDate last) {
    const StoreResult<QSqlQuery*> done = m_database.executePrepared(
        QStringLiteral("DELETE FROM FERIOPER WHERE CDOPERADOR = ? AND DTFERIOPER BETWEEN ? AND ?"),
        {code, bindDay(first), bindDay(last)});
    if (const StoreFailure* failed = std::get_if<StoreFailure>(&done)) return *failed;
    // The query is reached through a pointer and not deleted here; finish() ends the statement so
    // that it holds no resources until the next use.
    std::get<QSqlQuery*>(done)->finish();
    return std::nullopt;
}

// Changes run in list order inside one transaction, so a later one sees the effect of an earlier
// one: deleting a day and then inserting the same day works, while the reverse order is refused if
// the day was already stored.
std::optional<StoreFailure> FeriOperStore::apply(const QList<DayChange>& changes) {
    if (changes.isEmpty()) return std::nullopt;
    // When begin fails there is no transaction to undo, hence no rollback on this path.
    if (std::optional<StoreFailure> failed = m_database.begin()) return failed;
    for (qsizetype i = 0; i < changes.size(); ++i) {
        // Numbers in messages start at 1, so the change at index 0 is reported as "Alteração 1".
        if (std::optional<StoreFailure> failed = applyOne(changes.at(i), i + 1)) {
            m_database.rollback();
            return failed;
        }
    }
    if (std::optional<StoreFailure> failed = m_database.commit()) {
        // A commit that fails can leave the transaction open, for instance when SQLite finds the
        // file locked; without the rollback the next begin on this connection would fail.
        m_database.rollback();
        return failed;
    }
    return std::nullopt;
}

StoreResult<QList<DayRow>> FeriOperStore::select(const QString& condition,
                                                 const QVariantList& values) {
    const StoreResult<QSqlQuery*> done = m_database.executePrepared(
        QLatin1String(kSelect) + condition + QLatin1String(kOrder), values);
    if (const StoreFailure* failed = std::get_if<StoreFailure>(&done)) return *failed;
    QSqlQuery& query = *std::get<QSqlQuery*>(done);
    QList<DayRow> rows;
    while (query.next()) rows.append(readRow(query));
    // The rows are copied into the list before the query is finished, since finishing discards the
    // result set.
    query.finish();
    return rows;
}

std::optional<StoreFailure> FeriOperStore::applyOne(const DayChange& change, qsizetype number) {
    // There is no default case: a new kind needs its own case here, or control runs into
    // Q_UNREACHABLE, which is undefined behaviour.
    switch (change.kind) {
        case wire::ChangeLog::Kind::Insert:
            return insert(change.newRow, number);
        case wire::ChangeLog::Kind::Modify:
            return modify(change, number);
        case wire::ChangeLog::Kind::Delete:
            return remove(change.oldRow, number);
    }
    Q_UNREACHABLE();
}

std::optional<StoreFailure> FeriOperStore::insert(const DayRow& row, qsizetype number) {
    // DO NOTHING turns a duplicate key into zero affected rows instead of a database error, which
    // is how a day already stored gets its own message and other failures keep theirs.
    const StoreResult<int> count = affected(
        QStringLiteral("INSERT INTO FERIOPER (CDOPERADOR, DTFERIOPER, DSFERIOPER) VALUES (?, ?, ?) "
                       "ON CONFLICT (CDOPERADOR, DTFERIOPER) DO NOTHING"),
        allValues(row));
    if (const StoreFailure* failed = std::get_if<StoreFailure>(&count)) return *failed;
    if (std::get<int>(count) == 0) {
        return StoreFailure{describeDay(row, number) + QStringLiteral(" já está cadastrado.")};
    }
    return std::nullopt;
}

std::optional<StoreFailure> FeriOperStore::modify(const DayChange& change, qsizetype number) {
    // The new key is looked up only when it differs from the old one. If just the description of a
    // day changes, the lookup would find the row being modified and refuse it.
    if (!change.newRow.sameKey(change.oldRow)) {
        const StoreResult<bool> taken = exists(change.newRow);
        if (const StoreFailure* failed = std::get_if<StoreFailure>(&taken)) return *failed;
        if (std::get<bool>(taken)) {
            return StoreFailure{describeDay(change.newRow, number) +
                                QStringLiteral(" já está cadastrado.")};
        }
    }
    // Six values are bound: the new row for SET, then the old row for kMatchOld. The old values in
    // the condition detect a concurrent edit without holding a lock while the user works.
    const StoreResult<int> count =
        affected(QStringLiteral(
                     "UPDATE FERIOPER SET CDOPERADOR = ?, DTFERIOPER = ?, DSFERIOPER = ? WHERE ") +
                     QLatin1String(kMatchOld),
                 allValues(change.newRow) + allValues(change.oldRow));
    if (const StoreFailure* failed = std::get_if<StoreFailure>(&count)) return *failed;
    // Zero rows means the stored row no longer equals the old one: if the client read "Férias" and
    // the row now says "Licença", nothing is overwritten and apply() rolls the whole list back.
    if (std::get<int>(count) == 0) {
        return StoreFailure{describeDay(change.oldRow, number) +
                            QStringLiteral(" foi alterado ou excluído por outro usuário.")};
    }
    return std::nullopt;
}

// Takes the row as the client last saw it, description included, so a row edited since then is
// kept and reported.
std::optional<StoreFailure> FeriOperStore::remove(const DayRow& row, qsizetype number) {
    const StoreResult<int> count = affected(
        QStringLiteral("DELETE FROM FERIOPER WHERE ") + QLatin1String(kMatchOld), allValues(row));
    if (const StoreFailure* failed = std::get_if<StoreFailure>(&count)) return *failed;
    if (std::get<int>(count) == 0) {
        return StoreFailure{describeDay(row, number) +
                            QStringLiteral(" foi alterado ou excluído por outro usuário.")};
    }
    return std::nullopt;
}

StoreResult<int> FeriOperStore::affected(const QString& sql, const QVariantList& values) {
    const StoreResult<QSqlQuery*> done = m_database.executePrepared(sql, values);
    if (const StoreFailure* failed = std::get_if<StoreFailure>(&done)) return *failed;
    QSqlQuery& query = *std::get<QSqlQuery*>(done);
    // The count must be read before finish(): an inactive query reports -1, which the callers,
    // testing for 0, would take for success.
    const int count = query.numRowsAffected();
    query.finish();
    return count;
}

// Looks at code and day alone, as those two columns are the conflict key of insert(); the
// description plays no part.
StoreResult<bool> FeriOperStore::exists(const DayRow& key) {
    const StoreResult<QSqlQuery*> done = m_database.executePrepared(
        QStringLiteral("SELECT 1 FROM FERIOPER WHERE CDOPERADOR = ? AND DTFERIOPER = ?"),
        keyValues(key));
    if (const StoreFailure* failed = std::get_if<StoreFailure>(&done)) return *failed;
    QSqlQuery& query = *std::get<QSqlQuery*>(done);
    const bool found = query.next();
    query.finish();
    return found;
}

}  // namespace kov::appserver
