// One non-working day of an operator as the tool handles it: the day and its description.
#pragma once

#include <QDate>
#include <QList>
#include <QString>

struct TDayOff {
    QDate day;
    QString description;

    bool operator==(const TDayOff&) const = default;
};

using TDayOffList = QList<TDayOff>;

// The days of that year, all of them when the year is 0.
TDayOffList DaysOfYear(const TDayOffList& days, int year);
