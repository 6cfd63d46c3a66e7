// Today's date and the time. The host reads the system clock; tests and tools may fix the date.
#pragma once

#include <QDate>

#include "DateTime.h"

namespace Clock {
// The date taken as today, and now (today with the system's time of day).
QDate Today();
TDateTime Date();
TDateTime Now();
void SetToday(const QDate& date);
void UseSystemClock();
}  // namespace Clock
