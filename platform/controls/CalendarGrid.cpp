/*
 * Reduces a month to its length and the column of day 1, from which cells follow.
 */
#include "CalendarGrid.h"

#include <QDate>

TCalendarGrid::TCalendarGrid(int year, int month, int startOfWeek)
    : startOfWeek_(((startOfWeek % 7) + 7) % 7) {
    const QDate first(year, month, 1);
    dayCount_ = first.daysInMonth();
    // QDate numbers Monday 1 to Sunday 7; the grid numbers Sunday 0 to Saturday 6.
    const int weekday = first.dayOfWeek() % 7;
    // Day 1 on Sunday (0) with weeks from Monday (1): (0 - 1 + 7) % 7 = 6.
    firstColumn_ = (weekday - startOfWeek_ + 7) % 7;
}

int TCalendarGrid::DayAt(int row, int column) const {
    if (row < 0 || column < 0 || column > 6) return 0;
    const int day = row * 7 + column - firstColumn_ + 1;
    return day >= 1 && day <= dayCount_ ? day : 0;
}
