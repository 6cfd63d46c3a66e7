// A month calendar, first cut: the days in a seven-column grid of six week rows, the marked days
// (IsMarked) filled in HollidayColor, the calendar's own day highlighted when ShowCurrentDay, a
// focus frame round that day while the calendar has the focus. A click on a day is the calendar's
// ClickDay, a double click its DblClickDay; a click beside the days only focuses it.
#pragma once

#include "ControlWidget.h"

class QPainter;
class TNCalendar;

class TCalendarWidget : public TControlWidget {
public:
    TCalendarWidget(TNCalendar& calendar, QWidget* parent);

    bool MousePress(QWidget& target, QMouseEvent& event) override;
    bool MouseRelease(QWidget& target, QMouseEvent& event) override;

    // The day under a point of the widget, 0 beside the days.
    int DayAt(const QPoint& point) const;
    // The cell of a day of the shown month.
    QRect CellOf(int day) const;

protected:
    void ApplyValue() override { Widget()->update(); }
    void DoubleClicked(QWidget& target, QMouseEvent& event) override;
    bool FocusesOnPress() const override { return true; }

private:
    static constexpr int kRows = 6;
    void Paint(QPainter& painter, const QRect& rect) const;
    // Runs the calendar's gesture for the day under the point, or focuses it beside the days.
    void DayGesture(const QPoint& point, bool doubleClick);

    TNCalendar& calendar_;
};
