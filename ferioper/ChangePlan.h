// What writing a list of days to one operator changes: the days the operator lacks are included;
// a day the operator already has is kept as it is, never overwritten, and reported.
#pragma once

#include <QList>
#include <QString>

#include "DayOff.h"

struct TKeptDay {
    TDayOff stored;
    // The description the operator would have got.
    QString offered;
};

struct TOperatorPlan {
    QString code;
    TDayOffList included;
    QList<TKeptDay> kept;

    static TOperatorPlan For(const QString& code, const TDayOffList& stored,
                             const TDayOffList& wanted);
};
