// The month calendar: its date elements, the user's clicks and arrow keys, and its grid.
#include <array>

#include "ControlsFixture.h"
#include "controls/CalendarGrid.h"
#include "controls/DateEditPlus.h"
#include "controls/NCalendar.h"
#include "core/Exceptions.h"

namespace {

using Ymd = std::array<int, 3>;

// The order year, month, day matches the date element indices 1, 2 and 3, which lets a test find
// an element at index - 1.
Ymd DateOfCalendar(const TNCalendar& c) {
    return {c.Year(), c.Month(), c.Day()};
}

// Both calendars got their dates while the form was loaded, yet the log holds only the two enter
// events of the initial focus and no change event.
TEST_F(ControlsTest, TheResourceDateIsAppliedWholeWithoutOnChange) {
    EXPECT_EQ(DateOfCalendar(Get<TNCalendar>("dbc1")), (Ymd{1999, 9, 17}));
    // Day 31 arrives before Month 4: it is fitted to April once the month is known.
    EXPECT_EQ(DateOfCalendar(Get<TNCalendar>("dbc2")), (Ymd{2021, 4, 30}));
    EXPECT_EQ(Take(), QStringList({"panEdits enter", "edtTexto enter"}));
}

// The index selects the year (1), month (2) or day (3). An expected date equal to the start says
// that no change event may be raised.
struct ElementRow {
    std::string name;
    Ymd start;
    int index;
    int value;
    Ymd expected;
};

class DateElementTest : public ControlsTableTest<ElementRow> {};

TEST_P(DateElementTest, SetsTheElementAndRaisesOnChangeOnlyOnARealChange) {
    const ElementRow& row = GetParam();
    auto& calendar = Get<TNCalendar>("dbc1");
    Do([&] { calendar.SetCalendarDate(EncodeDate(row.start[0], row.start[1], row.start[2])); });
    // Setting the start date may itself raise a change, as in the rows that do not start from the
    // form's 17 September 1999, so the log is emptied before the step under test.
    Take();
    Do([&] { calendar.SetDateElement(row.index, row.value); });
    EXPECT_EQ(DateOfCalendar(calendar), row.expected);
    EXPECT_EQ(calendar.GetDateElement(row.index), row.expected[row.index - 1]);
    // The event depends on the resulting date, not on the value passed: asking for day 31 on 30
    // April is fitted back to 30, which equals the start, so nothing is raised.
    const bool changed = row.expected != row.start;
    EXPECT_EQ(Take(), changed ? QStringList{"dbc1 change"} : QStringList{});
    // A value that names no date is refused silently, without a message to the user.
    EXPECT_EQ(MessageTexts(), QStringList());
}

// Too large a day is fitted to the month's end, but day 0, month 13 and year 0 leave the date
// untouched. Changing the year or month can also shorten the day: 29 February 2020 moved to 2021
// becomes the 28th. Year 20 stays year 20 and is not expanded to a century.
INSTANTIATE_TEST_SUITE_P(
    Calendar, DateElementTest,
    ::testing::Values(
        ElementRow{"Year", {1999, 9, 17}, 1, 2021, {2021, 9, 17}},
        ElementRow{"Month", {1999, 9, 17}, 2, 3, {1999, 3, 17}},
        ElementRow{"Day", {1999, 9, 17}, 3, 5, {1999, 9, 5}},
        ElementRow{"DayPastTheMonthsEndIsTheLastDay", {2021, 4, 17}, 3, 31, {2021, 4, 30}},
        ElementRow{"DayFarPastTheEnd", {2021, 4, 17}, 3, 99, {2021, 4, 30}},
        ElementRow{"TwentyNinthOfFebruaryInAYearWithout", {2021, 2, 10}, 3, 29, {2021, 2, 28}},
        ElementRow{"YearWithoutTheLeapDayFitsTheDay", {2020, 2, 29}, 1, 2021, {2021, 2, 28}},
        ElementRow{"MonthShorterThanTheDayFitsTheDay", {2021, 1, 31}, 2, 2, {2021, 2, 28}},
        ElementRow{"ShortYearAsTypedIsTaken", {1999, 9, 17}, 1, 20, {20, 9, 17}},
        ElementRow{"SameValueIsNoChange", {1999, 9, 17}, 3, 17, {1999, 9, 17}},
        ElementRow{"SameDayPastTheEndIsNoChange", {2021, 4, 30}, 3, 31, {2021, 4, 30}},
        ElementRow{"MonthOutOfRangeNamesNoDate", {1999, 9, 17}, 2, 13, {1999, 9, 17}},
        ElementRow{"YearZeroNamesNoDate", {1999, 9, 17}, 1, 0, {1999, 9, 17}},
        ElementRow{"DayZeroNamesNoDate", {1999, 9, 17}, 3, 0, {1999, 9, 17}}),
    RowName());

// A wrong index throws on both reading and writing, unlike a wrong value, which is ignored.
TEST_F(ControlsTest, AnUnknownDateElementIsAProgrammerError) {
    auto& calendar = Get<TNCalendar>("dbc1");
    EXPECT_THROW(calendar.SetDateElement(4, 1), EInvalidOperation);
    EXPECT_THROW(calendar.GetDateElement(0), EInvalidOperation);
}

TEST_F(ControlsTest, CalendarDateIsAWholeDayAndSettingItChangesOnce) {
    auto& calendar = Get<TNCalendar>("dbc1");
    Take();
    // The quarter is a time of day and is dropped. The second call therefore sets the date already
    // held, and the two calls together raise a single change.
    Do([&] { calendar.SetCalendarDate(EncodeDate(2020, 2, 29) + 0.25); });
    EXPECT_EQ(calendar.CalendarDate(), EncodeDate(2020, 2, 29));
    Do([&] { calendar.SetCalendarDate(EncodeDate(2020, 2, 29)); });
    EXPECT_EQ(Take(), QStringList({"dbc1 change"}));
}

struct ArrowRow {
    std::string name;
    int startDay;
    const char* keys;
    int day;
};

class ArrowTest : public ControlsTableTest<ArrowRow> {};

// dbc1 shows April 2021 here (30 days).
TEST_P(ArrowTest, MovesTheDayWithinTheMonth) {
    const ArrowRow& row = GetParam();
    auto& calendar = Get<TNCalendar>("dbc1");
    // Keys go to the focused control, so the focus has to be on the calendar before they are sent.
    robot.Focus(calendar);
    Do([&] { calendar.SetCalendarDate(EncodeDate(2021, 4, row.startDay)); });
    Keys(row.keys);
    // Comparing the whole date also proves that an arrow at either end does not spill into March
    // or May.
    EXPECT_EQ(DateOfCalendar(calendar), (Ymd{2021, 4, row.day}));
}

// Each move is limited on its own, not just the final result. Two weeks down from 17 give 24 and
// then 30 instead of 31, so the following left arrow ends on 29. Up from 3 would pass the start
// and stops at 1.
INSTANTIATE_TEST_SUITE_P(Calendar, ArrowTest,
                         ::testing::Values(ArrowRow{"LeftOneDay", 17, "{Left}", 16},
                                           ArrowRow{"RightOneDay", 17, "{Right}", 18},
                                           ArrowRow{"UpOneWeek", 17, "{Up}", 10},
                                           ArrowRow{"DownOneWeek", 17, "{Down}", 24},
                                           ArrowRow{"LeftStopsAtTheFirstDay", 1, "{Left}", 1},
                                           ArrowRow{"RightStopsAtTheLastDay", 30, "{Right}", 30},
                                           ArrowRow{"UpStopsAtTheFirstDay", 3, "{Up}", 1},
                                           ArrowRow{"DownStopsAtTheLastDay", 28, "{Down}", 30},
                                           ArrowRow{"SeveralMoves", 17, "{Down}{Down}{Left}", 29}),
                         RowName());

// From day 2 the first left arrow (key 37) reaches day 1 and raises a change; the second has
// nowhere to go, so only its key event appears. Tab (key 9) also passes through the key handler
// before the focus leaves.
TEST_F(ControlsTest, ArrowKeysRunOnKeyDownThenChangeOnlyWhenTheDayMoves) {
    auto& calendar = Get<TNCalendar>("dbc1");
    robot.Focus(calendar);
    Do([&] { calendar.SetCalendarDate(EncodeDate(2021, 4, 2)); });
    Take();
    Keys("{Left}{Left}{Tab}");
    EXPECT_EQ(Take(), QStringList({"dbc1 key 37", "dbc1 change", "dbc1 key 37", "dbc1 key 9",
                                   "dbc1 exit"}));
}

TEST_F(ControlsTest, ClickingADayEntersTheCalendarThenChangesThenClicks) {
    auto& calendar = Get<TNCalendar>("dbc1");
    Take();
    // The focus moves completely before the day does: the edit and its panel are left from the
    // inside out, then the scroll box and the calendar are entered from the outside in. Handlers
    // of the change can rely on the calendar being focused.
    robot.Gesture(
        *form, [&] { calendar.ClickDay(3); }, "click day 3");
    EXPECT_TRUE(calendar.Focused());
    EXPECT_EQ(Take(), QStringList({"edtTexto exit", "panEdits exit", "scbFormulario enter",
                                   "dbc1 enter", "dbc1 change", "dbc1 click"}));
    robot.Gesture(
        *form, [&] { calendar.ClickDay(3); }, "click day 3 again");
    EXPECT_EQ(Take(), QStringList({"dbc1 click"})) << "the same day is no change";
    // September has 30 days, so a click on 31 is fitted to the 30th and does not open October.
    robot.Gesture(
        *form, [&] { calendar.ClickDay(31); }, "click past the end");
    EXPECT_EQ(calendar.Day(), 30);
    EXPECT_EQ(Take(), QStringList({"dbc1 change", "dbc1 click"}));
    EXPECT_EQ(DateOfCalendar(calendar), (Ymd{1999, 9, 30})) << "month and year stay";
}

// The first half of the gesture is a full click, so the day has already moved from 17 to 20 when
// the double-click handler runs.
TEST_F(ControlsTest, DoubleClickingADayClicksThenDoubleClicks) {
    auto& calendar = Get<TNCalendar>("dbc1");
    robot.Focus(calendar);
    Take();
    robot.Gesture(
        *form, [&] { calendar.DblClickDay(20); }, "double-click day 20");
    EXPECT_EQ(calendar.Day(), 20);
    EXPECT_EQ(Take(), QStringList({"dbc1 change", "dbc1 click", "dbc1 dblclick"}));
}

TEST_F(ControlsTest, AClickIsDroppedWhenTheFocusDoesNotArrive) {
    auto& calendar = Get<TNCalendar>("dbc1");
    robot.Focus(Get<TDateEditPlus>("depData"));
    // The digits start a date on 31 February, which does not exist. The edit keeps the focus when
    // it is left, so the click must neither move the day from 17 nor raise a calendar event.
    Keys("3102");
    Take();
    robot.Gesture(
        *form, [&] { calendar.ClickDay(3); }, "click day 3");
    EXPECT_EQ(calendar.Day(), 17);
    EXPECT_EQ(Take(), QStringList({"depData exit"}));
    EXPECT_TRUE(Get<TDateEditPlus>("depData").Focused());
}

// Zero stands for no highlighted day. Once shown, the highlight follows the calendar's own date,
// here the 17th, and it is separate from a mark: IsMarked stays false for the same day.
TEST_F(ControlsTest, TheCurrentDayIsHighlightedOnlyWhenShown) {
    auto& calendar = Get<TNCalendar>("dbc1");
    EXPECT_EQ(calendar.HighlightedDay(), 0);
    Do([&] { calendar.SetShowCurrentDay(true); });
    EXPECT_EQ(calendar.HighlightedDay(), 17);
    EXPECT_FALSE(calendar.IsMarked(17));
    EXPECT_EQ(calendar.HollidayColor(), clPurple);
    EXPECT_EQ(calendar.DisplayFormat(), "dfD");
    EXPECT_TRUE(calendar.Flat());
}

// Weekdays count from Sunday as 0, so a startOfWeek of 1 puts Monday in column 0. The last field
// equals 7 - firstColumn, since day 1 sits in firstColumn.
struct GridRow {
    std::string name;
    int year, month, startOfWeek;
    int firstColumn, dayCount, rows;
    int lastRowDay;  // the day in row 0, column 6
};

class CalendarGridTest : public ::testing::TestWithParam<GridRow> {};

TEST_P(CalendarGridTest, LaysTheMonthOutInWeekRows) {
    const GridRow& row = GetParam();
    const TCalendarGrid grid(row.year, row.month, row.startOfWeek);
    EXPECT_EQ(grid.FirstColumn(), row.firstColumn);
    EXPECT_EQ(grid.DayCount(), row.dayCount);
    EXPECT_EQ(grid.RowCount(), row.rows);
    EXPECT_EQ(grid.DayAt(0, 6), row.lastRowDay);
    EXPECT_EQ(grid.DayAt(0, row.firstColumn), 1);
    // Checks that day to cell and cell to day are inverse for the whole month; the assertion stops
    // at the first day that does not come back.
    for (int day = 1; day <= grid.DayCount(); ++day)
        ASSERT_EQ(grid.DayAt(grid.RowOf(day), grid.ColumnOf(day)), day);
    EXPECT_EQ(grid.RowOf(row.dayCount), row.rows - 1);
    // A cell below the last row holds no day and answers 0 instead of failing.
    EXPECT_EQ(grid.DayAt(row.rows, 0), 0);
}

// The row count is firstColumn plus dayCount, divided by 7 and rounded up. August 2020 gives 6 +
// 31 = 37, hence six rows; February 2020 gives 6 + 29 = 35, which fills exactly five.
INSTANTIATE_TEST_SUITE_P(Calendar, CalendarGridTest,
                         ::testing::Values(
                             // 1 March 2021 is a Monday.
                             GridRow{"MondayFirstInASundayWeek", 2021, 3, 0, 1, 31, 5, 6},
                             GridRow{"MondayFirstInAMondayWeek", 2021, 3, 1, 0, 31, 5, 7},
                             // 1 February 2015 is a Sunday: four full rows.
                             GridRow{"FourRowFebruary", 2015, 2, 0, 0, 28, 4, 7},
                             // 1 August 2020 is a Saturday: six rows.
                             GridRow{"SixRowMonth", 2020, 8, 0, 6, 31, 6, 1},
                             GridRow{"LeapFebruary", 2020, 2, 0, 6, 29, 5, 1},
                             GridRow{"SeptemberOf1999", 1999, 9, 0, 3, 30, 5, 4}),
                         [](const auto& info) { return info.param.name; });

// The weekday is the start of the week plus the column, wrapped at 7: a week from Monday ends in
// column 6 with 1 + 6 = 7, which is Sunday, 0. A week from Saturday wraps already in column 1.
TEST(CalendarGridColumns, NameTheirWeekdayFromStartOfWeek) {
    EXPECT_EQ(TCalendarGrid(2021, 3, 0).WeekdayOfColumn(0), 0);
    EXPECT_EQ(TCalendarGrid(2021, 3, 1).WeekdayOfColumn(0), 1);
    EXPECT_EQ(TCalendarGrid(2021, 3, 1).WeekdayOfColumn(6), 0);
    EXPECT_EQ(TCalendarGrid(2021, 3, 6).WeekdayOfColumn(1), 0);
}

}  // namespace
