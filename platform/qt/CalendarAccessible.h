// What a screen reader finds in a month calendar: a list named by the month's caption ("Janeiro"),
// whose one item is the calendar's day, said as a date in words and whether it is a non-working
// day ("domingo, 17 de janeiro de 2027, dia não útil": TNCalendar::SpokenDay). The item is focused
// while the calendar has the focus, and the view tells a reader when the day or its mark changes.
#pragma once

#include <QRect>
#include <functional>

#include "PaintedWidget.h"

class TNCalendar;

// The widget a calendar is drawn on; it knows its calendar until the binding lets it go.
class TCalendarSurface : public TPaintedWidget {
public:
    explicit TCalendarSurface(QWidget* parent) : TPaintedWidget(parent) {}

    const TNCalendar* Calendar() const { return calendar_; }
    // The day's cell, in the widget's coordinates.
    QRect DayRect() const { return dayRect_ ? dayRect_() : QRect(); }
    void Bind(const TNCalendar* calendar, std::function<QRect()> dayRect) {
        calendar_ = calendar;
        dayRect_ = std::move(dayRect);
    }
    void Forget() { Bind(nullptr, nullptr); }
    // Tells a screen reader that the day or what is said of it changed.
    void DayChanged();
    void FocusChanged();

private:
    const TNCalendar* calendar_ = nullptr;
    std::function<QRect()> dayRect_;
};

namespace CalendarAccessible {
// Makes QAccessible describe calendar surfaces this way; once per process.
void Install();
}  // namespace CalendarAccessible
