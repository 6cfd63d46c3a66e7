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
