// Days are bound as 'YYYY-MM-DD' text: SQLite stores that text and PostgreSQL casts it to DATE,
// so one set of statements serves both, and no time zone ever enters.
#include "storage/FeriOperStore.h"

#include <QSqlQuery>

#include "storage/Database.h"

namespace kov::appserver {

namespace {

// Every reading is of one operator (its condition starts with CDOPERADOR = ?), so the code is
// not read back: each row takes the code bound, and the driver converts two columns instead of
// three.
const char kSelect[] = "SELECT DTFERIOPER, DSFERIOPER FROM FERIOPER WHERE CDOPERADOR = ?";
const char kOrder[] = " ORDER BY DTFERIOPER";
// A stored NULL and the empty text the client holds for it compare equal.
const char kMatchOld[] =
    "CDOPERADOR = ? AND DTFERIOPER = ? AND COALESCE(DSFERIOPER, '') = COALESCE(CAST(? AS "
    "varchar(40)), '')";

QVariant bindDay(QDate day) {
    return day.toString(Qt::ISODate);
}

QVariant bindDescription(const std::optional<QString>& description) {
    return description ? QVariant(*description) : QVariant(QMetaType::fromType<QString>());
}

QVariantList keyValues(const DayRow& row) {
    return {row.code, bindDay(row.day)};
}

QVariantList allValues(const DayRow& row) {
    return {row.code, bindDay(row.day), bindDescription(row.description)};
}

QString describeDay(const DayRow& row, qsizetype number) {
    return QStringLiteral("Alteração %1: o dia %2 do operador %3")
        .arg(number)
        .arg(row.day.toString(QStringLiteral("dd/MM/yyyy")), row.code);
}

// The value of a run of decimal digits; -1 when any character is not one.
int digitsValue(QStringView digits) {
    int value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9') return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// SQLite hands a day back as the 'YYYY-MM-DD' text it was stored as, PostgreSQL as a date. The
// text is read by position: the general date and number parsers would cost a reading of
// thousands of rows as much as the rest of each row.
QDate readDay(const QVariant& value) {
    if (value.typeId() != QMetaType::QString) return value.toDate();
    const QString text = value.toString();
    const QStringView day(text);
    if (day.size() != 10 || day[4] != u'-' || day[7] != u'-')
        return QDate::fromString(text, Qt::ISODate);
    // An invalid part (-1) gives an invalid date, as the general parser would.
    return QDate(digitsValue(day.first(4)), digitsValue(day.sliced(5, 2)),
                 digitsValue(day.sliced(8, 2)));
}

DayRow readRow(const QSqlQuery& query, const QString& code) {
    const QVariant description = query.value(1);
    return DayRow{
        code, readDay(query.value(0)),
        description.isNull() ? std::nullopt : std::optional<QString>(description.toString())};
}

}  // namespace

std::optional<StoreFailure> FeriOperStore::daysOfOperator(const QString& code,
                                                          const DayVisitor& visit) {
    return select(QString(), {code}, visit);
}

std::optional<StoreFailure> FeriOperStore::dayOfOperator(const QString& code, QDate day,
                                                         const DayVisitor& visit) {
    return select(QStringLiteral(" AND DTFERIOPER = ?"), {code, bindDay(day)}, visit);
}

std::optional<StoreFailure> FeriOperStore::daysInRange(const QString& code, QDate first, QDate last,
                                                       const DayVisitor& visit) {
    return select(QStringLiteral(" AND DTFERIOPER BETWEEN ? AND ?"),
                  {code, bindDay(first), bindDay(last)}, visit);
}

std::optional<StoreFailure> FeriOperStore::removeRange(const QString& code, QDate first,
                                                       QDate last) {
    const StoreResult<QSqlQuery*> done = m_database.executePrepared(
        QStringLiteral("DELETE FROM FERIOPER WHERE CDOPERADOR = ? AND DTFERIOPER BETWEEN ? AND ?"),
        {code, bindDay(first), bindDay(last)});
    if (const StoreFailure* failed = std::get_if<StoreFailure>(&done)) return *failed;
    std::get<QSqlQuery*>(done)->finish();
    return std::nullopt;
}

std::optional<StoreFailure> FeriOperStore::apply(const QList<DayChange>& changes) {
    if (changes.isEmpty()) return std::nullopt;
    // A log of one change that one statement makes is atomic and durable without a transaction
    // around it; the save-on-post sends exactly that, and on PostgreSQL BEGIN and COMMIT would be
    // two more round trips per save.
    if (changes.size() == 1 && madeByOneStatement(changes.first()))
        return applyOne(changes.first(), 1);
    if (std::optional<StoreFailure> failed = m_database.begin()) return failed;
    for (qsizetype i = 0; i < changes.size(); ++i) {
        if (std::optional<StoreFailure> failed = applyOne(changes.at(i), i + 1)) {
            m_database.rollback();
            return failed;
        }
    }
    if (std::optional<StoreFailure> failed = m_database.commit()) {
        m_database.rollback();
        return failed;
    }
    return std::nullopt;
}

std::optional<StoreFailure> FeriOperStore::select(const QString& condition,
                                                  const QVariantList& values,
                                                  const DayVisitor& visit) {
    const StoreResult<QSqlQuery*> done = m_database.executePrepared(
        QLatin1String(kSelect) + condition + QLatin1String(kOrder), values);
    if (const StoreFailure* failed = std::get_if<StoreFailure>(&done)) return *failed;
    QSqlQuery& query = *std::get<QSqlQuery*>(done);
    const QString code = values.first().toString();
    while (query.next()) visit(readRow(query, code));
    query.finish();
    return std::nullopt;
}

// A modify that moves a row to another key first checks that the key is free: two statements.
bool FeriOperStore::madeByOneStatement(const DayChange& change) {
    return change.kind != wire::ChangeLog::Kind::Modify || change.newRow.sameKey(change.oldRow);
}

std::optional<StoreFailure> FeriOperStore::applyOne(const DayChange& change, qsizetype number) {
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
    if (!change.newRow.sameKey(change.oldRow)) {
        const StoreResult<bool> taken = exists(change.newRow);
        if (const StoreFailure* failed = std::get_if<StoreFailure>(&taken)) return *failed;
        if (std::get<bool>(taken)) {
            return StoreFailure{describeDay(change.newRow, number) +
                                QStringLiteral(" já está cadastrado.")};
        }
    }
    const StoreResult<int> count =
        affected(QStringLiteral(
                     "UPDATE FERIOPER SET CDOPERADOR = ?, DTFERIOPER = ?, DSFERIOPER = ? WHERE ") +
                     QLatin1String(kMatchOld),
                 allValues(change.newRow) + allValues(change.oldRow));
    if (const StoreFailure* failed = std::get_if<StoreFailure>(&count)) return *failed;
    if (std::get<int>(count) == 0) {
        return StoreFailure{describeDay(change.oldRow, number) +
                            QStringLiteral(" foi alterado ou excluído por outro usuário.")};
    }
    return std::nullopt;
}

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
    const int count = query.numRowsAffected();
    query.finish();
    return count;
}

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
