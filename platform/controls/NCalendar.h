// One month as a grid of days: the calendar control that the data-aware TDBCalendar refines.
//
// The date is always a real day. A day value past the month's end, from code or left over by a
// change of month or year (29 February in a year without it), is taken as the month's last day,
// without an error. OnChange runs whenever the date actually changes, from code or from the
// user, and never while the form loads. The user moves the day by clicking or with the arrow
// keys, only ever within the shown month; month and year change from code alone.
#pragma once

#include <array>
#include <optional>

#include "CalendarGrid.h"
#include "core/DateTime.h"
#include "core/WinControl.h"

class TNCalendar : public TWinControl {
    KOV_CLASS(TNCalendar)
public:
    // Starts on today's date (Clock::Today) until a resource or code sets another.
    explicit TNCalendar(TComponent* owner);
    QString OwnName() const override { return QString(); }
    // The calendar's day as a screen reader says it: the date in words ("domingo, 17 de janeiro
    // de 2027"), and whether it is a non-working day where the calendar knows (DayMarksKnown).
    QString SpokenDay() const;
    // Whether the calendar's marks say which days are non-working (a bound calendar with its data
    // open); a plain calendar knows nothing of it.
    virtual bool DayMarksKnown() const { return false; }

    int Year() const { return year_; }
    int Month() const { return month_; }
    int Day() const { return day_; }
    void SetYear(int year) { SetDateElement(1, year); }
    void SetMonth(int month) { SetDateElement(2, month); }
    void SetDay(int day) { SetDateElement(3, day); }
    int DaysInMonth() const;

    // The date as a whole day.
    TDateTime CalendarDate() const;
    // Takes the day of the value (its time of day is dropped); one OnChange at most.
    void SetCalendarDate(TDateTime date);

    // Element 1 is the year, 2 the month, 3 the day; any other index is a programmer error
    // (EInvalidOperation). A year outside 1 to 9999, a month outside 1 to 12 or a day below 1
    // names no date and leaves the date as it is.
    int GetDateElement(int index) const;
    void SetDateElement(int index, int value);

    // Whether the calendar's own day (Day()) is drawn highlighted.
    bool ShowCurrentDay() const { return showCurrentDay_; }
    void SetShowCurrentDay(bool v) { SetLook(showCurrentDay_, v); }
    // The highlighted day, 0 when none is drawn.
    int HighlightedDay() const { return showCurrentDay_ ? day_ : 0; }
    // The colour in which marked days are drawn.
    TColor HollidayColor() const { return hollidayColor_; }
    void SetHollidayColor(TColor color) { SetLook(hollidayColor_, color); }
    // The weekday of the first column, 0 = Sunday.
    int StartOfWeek() const { return startOfWeek_; }
    void SetStartOfWeek(int weekday) { SetLook(startOfWeek_, ((weekday % 7) + 7) % 7); }
    // Stored for the view; "dfD" draws the day numbers only.
    const QString& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const QString& format) { SetLook(displayFormat_, format); }
    // Flat draws no 3-D border; Ctl3D is the same look seen the other way round.
    bool Flat() const { return !ctl3D_; }
    void SetFlat(bool v) { SetLook(ctl3D_, !v); }
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool v) { SetLook(ctl3D_, v); }

    // Whether a day of the shown month is drawn marked, in HollidayColor. No day is marked here;
    // TDBCalendar overrides this to mark the dates found in its bound field, and calls
    // MarksChanged() whenever that answer may have changed.
    virtual bool IsMarked(int day) const;
    // The layout of the shown month.
    TCalendarGrid Grid() const { return TCalendarGrid(year_, month_, startOfWeek_); }

    // The user's click on a day: the calendar first takes the focus as a mouse click gives it
    // (the click is dropped when the focus does not arrive, as when the control being left
    // refuses), then moves to the day, brought into the month, then runs OnClick.
    void ClickDay(int day);
    // A click on the day, then OnDblClick.
    void DblClickDay(int day);

    // Left and Right move one day, Up and Down one week, stopping at the first and last day.
    void HandleKey(Word key, TShiftState shift) override;

    TNotifyEvent OnChange;

protected:
    // Announces that IsMarked may answer differently; the view redraws the days.
    void MarksChanged() { Changed(TProp::Content); }
    // Runs after every change of the date (also the one made by loading), before OnChange.
    virtual void DateChanged() {}
    // Applies the resource's Year, Month and Day together, so that their order does not matter,
    // without running OnChange.
    void Loaded() override;

private:
    // The date that setting the element would give, or none when the value names no date.
    std::optional<std::array<int, 3>> WithElement(const std::array<int, 3>& date, int index,
                                                  int value) const;
    void SetDate(const std::array<int, 3>& date);
    void StoreDate(const std::array<int, 3>& date);
    bool PickDay(int day);
    void MoveDayBy(int delta);
    template <class T>
    void SetLook(T& field, const T& value) {
        if (field == value) return;
        field = value;
        Changed(TProp::Content);
    }

    int year_ = 0;
    int month_ = 0;
    int day_ = 0;
    bool showCurrentDay_ = true;
    TColor hollidayColor_ = clRed;
    int startOfWeek_ = 0;
    QString displayFormat_ = QStringLiteral("dfD");
    bool ctl3D_ = true;
    // Year, month and day given by the resource, applied in Loaded().
    std::array<std::optional<int>, 3> loaded_;
};
