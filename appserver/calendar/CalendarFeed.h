// An operator's calendar subscription: the operator's days as iCalendar, for whoever holds one of
// the operator's live feed tokens, with a validator made from the history so that a poll that
// finds nothing new costs two index lookups and reads no day.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

namespace kov::appserver {

class Database;

struct FeedAnswer {
    enum class Kind {
        NotFound,     // no such operator code, or a token that is wrong, revoked or another's
        NotModified,  // the validator the client holds is current
        Calendar,     // body holds the calendar
        Failed,       // the database did not answer; `failure` says why
    };
    Kind kind = Kind::NotFound;
    QByteArray etag;         // quoted, as HTTP sends it
    QDateTime lastModified;  // invalid when the history holds nothing for the operator
    QByteArray body;
    QString failure;
};

class CalendarFeed {
public:
    // `code`: as the path names it, which must be the stored twelve digits; `ifNoneMatch`: the
    // request's If-None-Match field, empty when absent.
    static FeedAnswer answer(Database& database, const QString& code, QByteArrayView token,
                             QByteArrayView ifNoneMatch);
    // Whether an If-None-Match field names this entity tag ("*", or one of a list, weak or not).
    static bool matches(QByteArrayView ifNoneMatch, const QByteArray& etag);
};

}  // namespace kov::appserver
