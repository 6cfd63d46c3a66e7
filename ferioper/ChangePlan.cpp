/*
 * Indexes the stored days by date, then sorts each wanted day, in its given order, into included
 * or kept.
 */
#include "ChangePlan.h"

#include <QHash>

TOperatorPlan TOperatorPlan::For(const QString& code, const TDayOffList& stored,
                                 const TDayOffList& wanted) {
    QHash<QDate, QString> storedByDay;
    for (const TDayOff& day : stored) storedByDay.insert(day.day, day.description);
    TOperatorPlan plan{code, {}, {}};
    for (const TDayOff& day : wanted) {
        const auto found = storedByDay.constFind(day.day);
        if (found != storedByDay.constEnd()) {
            plan.kept.append({{day.day, *found}, day.description});
        } else {
            // If a lacking day comes twice, the second finds the first's description in the index
            // and goes to kept.
            plan.included.append(day);
            // A day given twice is included once.
            storedByDay.insert(day.day, day.description);
        }
    }
    return plan;
}
