// An operator code as the user types it, made the stored form (12 digits, zeros on the left).
#pragma once

#include <QDate>
#include <QString>

#include "DayOff.h"

namespace OperatorCode {

// EUsage when the code is empty, not digits, or longer than 12.
QString Stored(const QString& command, const QString& typed);

// The days of that year (all of them when the year is 0).
TDayOffList OfYear(const TDayOffList& days, int year);

}  // namespace OperatorCode
