/*
 * Today is the fixed date while that is valid and the system's date otherwise.
 */
#include "Clock.h"

#include <QDateTime>

namespace {
QDate& FixedDate() {
    static QDate fixed;
    return fixed;
}
}  // namespace

namespace Clock {

QDate Today() {
    return FixedDate().isValid() ? FixedDate() : QDate::currentDate();
}

TDateTime Date() {
    return DateFromQDate(Today());
}

TDateTime Now() {
    return DateTimeFromQDateTime(QDateTime(Today(), QTime::currentTime()));
}

void SetToday(const QDate& date) {
    FixedDate() = date;
}

void UseSystemClock() {
    // A default QDate is invalid, which makes Today read the system clock again.
    FixedDate() = QDate();
}

}  // namespace Clock
