// The entity tag is the history's version, so it changes with every change of the operator's
// days and with nothing else; its "1-" prefix is the feed's format, to be raised if the calendar
// written for the same days ever changes. DTSTAMP is the last change, so the same tag always
// comes with the same bytes.
#include "calendar/CalendarFeed.h"

#include <QList>
#include <QTimeZone>

#include "DayCalendar.h"
#include "rpc/InputRules.h"
#include "storage/FeedTokenStore.h"
#include "storage/FeriOperStore.h"
#include "storage/HistoryStore.h"
#include "wire/OleDate.h"

namespace kov::appserver {

namespace {

// The quotes are part of the value: 5 rows, last sequence 42 and last change at 1000 ms give
// "1-5-42-1000".
QByteArray entityTag(const HistoryVersion& version) {
    return "\"1-" + QByteArray::number(version.rows) + '-' + QByteArray::number(version.lastSeq) +
           '-' + QByteArray::number(version.lastUtcMilliseconds) + '"';
}

FeedAnswer failed(const StoreFailure& failure) {
    FeedAnswer answer;
    answer.kind = FeedAnswer::Kind::Failed;
    answer.failure = failure.message;
    return answer;
}

}  // namespace

// Compares whole tags, quotes included, after trimming spaces and dropping a weak mark:
// W/"1-5-42-1000" matches the tag "1-5-42-1000". An empty field matches nothing.
bool CalendarFeed::matches(QByteArrayView ifNoneMatch, const QByteArray& etag) {
    for (QByteArrayView tag : QByteArray(ifNoneMatch.data(), ifNoneMatch.size()).split(',')) {
        tag = tag.trimmed();
        if (tag == "*") return true;
        if (tag.startsWith("W/")) tag = tag.sliced(2);
        if (tag == etag) return true;
    }
    return false;
}

FeedAnswer CalendarFeed::answer(Database& database, const QString& code, QByteArrayView token,
                                QByteArrayView ifNoneMatch) {
    // A request without a token or with a malformed code is answered before any query, with the
    // default kind, NotFound.
    if (token.isEmpty() || InputRules::checkOperatorCode(code)) return FeedAnswer{};
    const StoreResult<std::optional<QString>> holder = FeedTokenStore::operatorOf(database, token);
    if (const StoreFailure* failure = std::get_if<StoreFailure>(&holder)) return failed(*failure);
    // An unknown token gives an empty optional, which differs from any code, so it gets the same
    // answer as another operator's token.
    if (std::get<std::optional<QString>>(holder) != code) return FeedAnswer{};

    // The version is read before the days. A change landing in between would go out under the
    // older tag, and the next poll would fetch again; in the reverse order, old days could carry
    // the new tag and the client would keep them.
    const StoreResult<HistoryVersion> read = HistoryStore::version(database, code);
    if (const StoreFailure* failure = std::get_if<StoreFailure>(&read)) return failed(*failure);
    const HistoryVersion& version = std::get<HistoryVersion>(read);
    FeedAnswer answer;
    answer.etag = entityTag(version);
    const QDateTime stamp =
        QDateTime::fromMSecsSinceEpoch(version.lastUtcMilliseconds, QTimeZone::utc());
    if (version.rows > 0) answer.lastModified = stamp;
    // The tag and lastModified are already set, so a NotModified answer carries them too.
    if (!ifNoneMatch.isEmpty() && matches(ifNoneMatch, answer.etag)) {
        answer.kind = FeedAnswer::Kind::NotModified;
        return answer;
    }

    QList<icalendar::Day> days;
    FeriOperStore store(database);
    const std::optional<StoreFailure> failure = store.daysOfOperator(code, [&](DayCursor& rows) {
        for (StoredDay row; rows.next(row);) {
            const std::string_view text = row.description;
            // The text is copied because the list outlives the cursor. A stored number that is no
            // whole day stays in the list as an invalid date.
            days.append({wire::OleDate::toWholeDay(row.oleDay).value_or(QDate()),
                         QString::fromUtf8(text.data(), qsizetype(text.size()))});
        }
    });
    if (failure) return failed(*failure);
    answer.kind = FeedAnswer::Kind::Calendar;
    answer.body = icalendar::writeDays(code, days, stamp,
                                       QStringLiteral("Dias não úteis do operador %1").arg(code));
    return answer;
}

}  // namespace kov::appserver
