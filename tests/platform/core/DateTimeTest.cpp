// Day counts since 30 December 1899, the short date format and FormatDateTime.
#include <gtest/gtest.h>

#include "core/Clock.h"
#include "core/DateTime.h"
#include "core/Exceptions.h"

namespace {

// Each row states one date three ways: as calendar parts, as a whole-day count and as zero-padded
// dd/mm/yyyy text, so both directions of every conversion are held to the same numbers.
struct DateCase {
    int year, month, day;
    double serial;
    const char* text;
};

class DateCases : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateCases, EncodeDecodeAndFormatAgree) {
    const DateCase& c = GetParam();
    EXPECT_EQ(EncodeDate(c.year, c.month, c.day), c.serial);
    int y = 0, m = 0, d = 0;
    // The added 0.75 must not change the day. For the row with serial -1 the argument is -0.25,
    // which still belongs to 29/12/1899; cutting toward zero would give 30/12/1899.
    DecodeDate(c.serial + 0.75, y, m, d);
    EXPECT_EQ(QDate(y, m, d), QDate(c.year, c.month, c.day));
    EXPECT_EQ(DateToStr(c.serial), c.text);
    EXPECT_EQ(StrToDate(c.text), c.serial);
}

INSTANTIATE_TEST_SUITE_P(Dates, DateCases,
                         ::testing::Values(DateCase{1899, 12, 30, 0, "30/12/1899"},
                                           DateCase{1899, 12, 29, -1, "29/12/1899"},
                                           DateCase{1900, 3, 1, 61, "01/03/1900"},
                                           DateCase{1999, 9, 17, 36420, "17/09/1999"},
                                           DateCase{2000, 2, 29, 36585, "29/02/2000"},
                                           DateCase{2020, 12, 31, 44196, "31/12/2020"}));

TEST(DateTime, InvalidTextRaisesAConversionError) {
    // In turn: a day past the end of February, no text, a missing part, letters for digits, and
    // day zero. Each must be refused by both functions.
    for (const char* text : {"31/02/2021", "", "12/2021", "aa/bb/cccc", "00/01/2020"}) {
        TDateTime v = 0;
        EXPECT_FALSE(TryStrToDate(text, v)) << text;
        EXPECT_THROW(StrToDate(text), EConvertError) << text;
    }
    EXPECT_THROW(EncodeDate(2021, 2, 29), EConvertError);
}

TEST(DateTime, TimePartAndWholeDays) {
    EXPECT_FALSE(HasTimePart(36420));
    EXPECT_TRUE(HasTimePart(36420.5));
    EXPECT_EQ(DateOf(36420.99), 36420);
    // Whole days round down, not toward zero, so a quarter day before the epoch falls on day -1.
    EXPECT_EQ(DateOf(-0.25), -1);
}

TEST(DateTime, FormatDateTimeYearAndPatterns) {
    const TDateTime v = EncodeDate(2026, 12, 18) + 0.5;
    EXPECT_EQ(FormatDateTime("YYYY", v), "2026");
    EXPECT_EQ(FormatDateTime("yy", v), "26");
    // Minutes are written nn because m is the month; the 0.5 added to the date is 12:00.
    EXPECT_EQ(FormatDateTime("d/m/yyyy hh:nn", v), "18/12/2026 12:00");
    EXPECT_EQ(FormatDateTime("dddd", v), "sexta-feira");
    EXPECT_EQ(FormatDateTime("'dia' dd", v), "dia 18");
}

TEST(Clock, TestsCanFixTodayAndGoBackToTheSystemClock) {
    Clock::SetToday(QDate(2021, 3, 4));
    EXPECT_EQ(Clock::Date(), EncodeDate(2021, 3, 4));
    EXPECT_EQ(DateOf(Clock::Now()), EncodeDate(2021, 3, 4));
    // The fixed date is shared by the whole process, so leaving it set would leak into later
    // tests.
    Clock::UseSystemClock();
    EXPECT_EQ(Clock::Today(), QDate::currentDate());
}

}  // namespace
