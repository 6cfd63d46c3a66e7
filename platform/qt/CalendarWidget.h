// A month calendar: a header row of weekday initials (the first column is StartOfWeek), the days
// in a seven-column grid of six week rows below it, the marked days (IsMarked) filled in
// HollidayColor, the calendar's own day outlined in the highlight colour when ShowCurrentDay (a
// marked day keeps its fill, so the mark stays visible under the selection and the focus), a
// dotted focus frame round that day while the calendar has the focus, and a frame round the month
// that sets it apart from its neighbours. The drawing fills whatever size the widget gets. A click
// on a day is the calendar's ClickDay, a double click its DblClickDay; a click beside the days
// only focuses it. A screen reader reads the calendar as CalendarAccessible.h says.
#pragma once

#include "ControlWidget.h"

class QPainter;
class TCalendarSurface;
class TNCalendar;

class TCalendarWidget : public TControlWidget {
public:
    TCalendarWidget(TNCalendar& calendar, QWidget* parent);

    bool MousePress(QWidget& target, QMouseEvent& event) override;
    bool MouseRelease(QWidget& target, QMouseEvent& event) override;

    void Discard() override;

    // The day under a point of the widget, 0 beside the days.
    int DayAt(const QPoint& point) const;
    // The cell of a day of the shown month.
    QRect CellOf(int day) const;

protected:
    void ApplyValue() override;
    void ApplyContent() override;
    void DoubleClicked(QWidget& target, QMouseEvent& event) override;
    bool FocusesOnPress() const override { return true; }

private:
    static constexpr int kWeekRows = 6;
    // The header row and the week rows share the height.
    static constexpr int kRows = kWeekRows + 1;
    void Paint(QPainter& painter, const QRect& rect) const;
    void PaintHeader(QPainter& painter) const;
    void PaintDay(QPainter& painter, int day) const;
    // Row 0 is the header, rows 1 to 6 the weeks.
    QRect CellAt(int row, int column) const;
    // Runs the calendar's gesture for the day under the point, or focuses it beside the days.
    void DayGesture(const QPoint& point, bool doubleClick);

    TCalendarSurface& Surface() const;

    TNCalendar& calendar_;
};
