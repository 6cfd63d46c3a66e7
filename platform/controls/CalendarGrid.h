// Where the days of one month stand in a grid of week rows and seven weekday columns, for a
// calendar whose first column is the weekday StartOfWeek (0 = Sunday ... 6 = Saturday). The view
// draws from it and maps a clicked cell back to its day.
#pragma once

class TCalendarGrid {
public:
    // The year must be 1 to 9999 and the month 1 to 12.
    TCalendarGrid(int year, int month, int startOfWeek);

    int DayCount() const { return dayCount_; }
    // Column of day 1, 0 to 6.
    int FirstColumn() const { return firstColumn_; }
    // Week rows the month spans (4 to 6).
    int RowCount() const { return (firstColumn_ + dayCount_ + 6) / 7; }
    // The weekday shown in a column, 0 = Sunday.
    int WeekdayOfColumn(int column) const { return (startOfWeek_ + column) % 7; }

    int RowOf(int day) const { return (firstColumn_ + day - 1) / 7; }
    int ColumnOf(int day) const { return (firstColumn_ + day - 1) % 7; }
    // The day in a cell, 0 for a cell before day 1 or after the month's last day.
    int DayAt(int row, int column) const;

private:
    int startOfWeek_;
    int dayCount_;
    int firstColumn_;
};
