// The date edit: typed digits building "dd/mm/yyyy", its date, the check on leaving, weekdays.
#include "ControlsFixture.h"
#include "controls/DateEditPlus.h"
#include "core/Exceptions.h"

namespace {

// keys is a script for Keys, so names in braces press a key, and text is what the edit must hold
// afterwards.
struct DateTypingRow {
    std::string name;
    QString keys;
    QString text;
};

class DateTypingTest : public ControlsTableTest<DateTypingRow> {};

TEST_P(DateTypingTest, BuildsTheDateText) {
    auto& edit = Get<TDateEditPlus>("depData");
    robot.Focus(edit);
    Keys(GetParam().keys);
    EXPECT_EQ(edit.Text(), GetParam().text);
}

// The slash arrives with the digit after it, so "123" gives "12/3". A backspace takes a slash like
// any other character: "010" gives "01/0", three {Back} leave "01/", "01" and then "0", and the 5
// makes "05". In "0102{Back}{Back}0304" the slash survives, as the two {Back} stop at "01/".
INSTANTIATE_TEST_SUITE_P(
    DateEdit, DateTypingTest,
    ::testing::Values(DateTypingRow{"NothingTypedIsEmpty", "", ""},
                      DateTypingRow{"SlashesComeWithTheThirdAndFifthDigits", "01022021",
                                    "01/02/2021"},
                      DateTypingRow{"TypedSlashesAreTaken", "01/02/2021", "01/02/2021"},
                      DateTypingRow{"PartialDate", "123", "12/3"},
                      DateTypingRow{"SlashWhereItBelongs", "12/", "12/"},
                      DateTypingRow{"SlashElsewhereIsRefused", "1/2", "12"},
                      DateTypingRow{"LettersAreRefused", "1a2b3", "12/3"},
                      DateTypingRow{"TenCharactersAtMost", "010220219", "01/02/2021"},
                      DateTypingRow{"BackspaceThenRetype", "0102{Back}{Back}0304", "01/03/04"},
                      DateTypingRow{"BackspaceOverASlash", "010{Back}{Back}{Back}5", "05"}),
    RowName());

struct GetDateRow {
    std::string name;
    QString text;
    TDateTime date;
};

class GetDateTest : public ControlsTableTest<GetDateRow> {};

TEST_P(GetDateTest, GivesTheDateOfTheText) {
    auto& edit = Get<TDateEditPlus>("depData");
    // The text is set from code, so these rows test how it is read and not how it is typed.
    Do([&] { edit.SetText(GetParam().text); });
    EXPECT_EQ(edit.GetDate(), GetParam().date);
}

// Empty text gives 0 instead of an exception. The day comes first: "01/02/2021" is 1 February, as
// the EncodeDate arguments show.
INSTANTIATE_TEST_SUITE_P(
    DateEdit, GetDateTest,
    ::testing::Values(GetDateRow{"EmptyIsNoDate", "", 0},
                      GetDateRow{"ADate", "01/02/2021", EncodeDate(2021, 2, 1)},
                      GetDateRow{"LeapDay", "29/02/2020", EncodeDate(2020, 2, 29)},
                      GetDateRow{"EndOfYear", "31/12/1999", EncodeDate(1999, 12, 31)}),
    RowName());

TEST_F(ControlsTest, GetDateOfATextThatIsNoDateRaisesTheControlsMessage) {
    auto& edit = Get<TDateEditPlus>("depData");
    Do([&] { edit.SetText("12/3"); });
    // A try block is used in place of EXPECT_THROW because the message is compared too; FAIL
    // catches the case where GetDate returns normally.
    try {
        edit.GetDate();
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "\"12/3\" não é uma data válida.");
    }
}

TEST_F(ControlsTest, SaveTimeDecidesWhetherASetTimeOfDayIsKept) {
    auto& edit = Get<TDateEditPlus>("depData");
    // A TDateTime counts in days, so adding 0.5 gives noon.
    const TDateTime noon = EncodeDate(2021, 3, 1) + 0.5;
    Do([&] { edit.SetDate(noon); });
    EXPECT_EQ(edit.Text(), "01/03/2021");
    // SaveTime is still off here, so GetDate leaves out the half day.
    EXPECT_EQ(edit.GetDate(), EncodeDate(2021, 3, 1));
    // Noon comes back without a second SetDate. The edit has kept the time all along, and SaveTime
    // decides whether GetDate includes it.
    Do([&] { edit.SetSaveTime(true); });
    EXPECT_EQ(edit.GetDate(), noon);
    robot.Focus(edit);
    // The text goes to "01/03/202" and back to "01/03/2021". It ends up the same, but typing has
    // discarded the stored time.
    Keys("{Back}1");
    EXPECT_EQ(edit.GetDate(), EncodeDate(2021, 3, 1)) << "a typed date has no time of day";
}

struct CheckRow {
    std::string name;
    QString keys;
    bool passes;
};

class CheckValidDateTest : public ControlsTableTest<CheckRow> {};

// Leaving the edit runs CheckValidDate in its exit handler, as the dialogs do.
TEST_P(CheckValidDateTest, LeavingTheEditChecksTheDate) {
    auto& edit = Get<TDateEditPlus>("depData");
    auto& next = Get<TEdit>("edtDepois");
    robot.Focus(edit);
    Keys(GetParam().keys);
    // Emptied after typing, so the transcript compared below holds just what the Tab key causes.
    Take();
    robot.Key(vk::Tab);
    if (GetParam().passes) {
        EXPECT_EQ(MessageTexts(), QStringList());
        EXPECT_TRUE(next.Focused());
        EXPECT_EQ(Take(), QStringList({"depData exit", "edtDepois enter"}));
        return;
    }
    // The message quotes the text as the edit shows it, slashes included: the keys "1203" are
    // reported as "12/03".
    EXPECT_EQ(MessageTexts(), QStringList{"\"" + edit.Text() + "\" não é uma data válida."});
    EXPECT_TRUE(edit.Focused());
    EXPECT_EQ(Take(), QStringList({"depData exit"})) << "the chain ends; next is never entered";
}

// The failing rows are well formed up to a point: "31/02/2021" has the right shape but no such day
// exists, while "12/03" lacks its year. Empty text counts as valid, so the date may be left out.
INSTANTIATE_TEST_SUITE_P(DateEdit, CheckValidDateTest,
                         ::testing::Values(CheckRow{"EmptyPasses", "", true},
                                           CheckRow{"ValidDatePasses", "28022021", true},
                                           CheckRow{"LeapDayPasses", "29022020", true},
                                           CheckRow{"NoSuchDayFails", "31022021", false},
                                           CheckRow{"NoLeapDayFails", "29022021", false},
                                           CheckRow{"NoSuchMonthFails", "01132021", false},
                                           CheckRow{"PartialDateFails", "1203", false}),
                         RowName());

TEST_F(ControlsTest, AfterAFailedCheckTheEditIsLeftAndCheckedAgain) {
    auto& edit = Get<TDateEditPlus>("depData");
    robot.Focus(edit);
    Keys("31022021");
    robot.Key(vk::Tab);
    // The focus is still in the edit after the refusal, so these keys land there. Ten {Back} clear
    // the ten characters of "31/02/2021", and seven digits then give a year of three digits, which
    // is refused in turn.
    Keys(QString("{Back}").repeated(10) + "3012021");
    EXPECT_EQ(edit.Text(), "30/12/021");
    Take();
    robot.Key(vk::Tab);
    EXPECT_EQ(Take(), QStringList({"depData exit"}));
    // Three {Back} remove "021" and leave "30/12/", so the new digits complete "30/12/2021", which
    // passes.
    Keys("{Back}{Back}{Back}2021");
    Take();
    robot.Key(vk::Tab);
    EXPECT_EQ(Take(), QStringList({"depData exit", "edtDepois enter"}));
    // The messages are not emptied between the attempts, so both refusals appear in order and the
    // valid date has added none.
    EXPECT_EQ(MessageTexts(), QStringList({"\"31/02/2021\" não é uma data válida.",
                                           "\"30/12/021\" não é uma data válida."}));
}

TEST_F(ControlsTest, TheTextIsDrawnInValidDateColorWhileItIsADate) {
    auto& edit = Get<TDateEditPlus>("depData");
    EXPECT_EQ(edit.Font().Color(), clWindowText);
    robot.Focus(edit);
    // Seven digits give "01/02/202", which is not yet a date. The eighth completes it and changes
    // the colour at once, without leaving the edit, and deleting it changes the colour back.
    Keys("0102202");
    EXPECT_EQ(edit.Font().Color(), clWindowText);
    Keys("1");
    EXPECT_EQ(edit.Font().Color(), clBlue);
    Keys("{Back}");
    EXPECT_EQ(edit.Font().Color(), clWindowText);
}

struct WeekdayRow {
    std::string name;
    TDateTime date;
    QString weekday;
};

class WeekdayTest : public ControlsTableTest<WeekdayRow> {};

TEST_P(WeekdayTest, NamesTheWeekdayFromNomeSemana) {
    EXPECT_EQ(Get<TDateEditPlus>("depData").WeekdayName(GetParam().date), GetParam().weekday);
}

// Date 0 stands for no date and gives an empty name, not the weekday of day zero. The 0.75 must be
// cut off and not rounded: 16 March rounded up would be the 17th, "Quarta".
INSTANTIATE_TEST_SUITE_P(
    DateEdit, WeekdayTest,
    ::testing::Values(WeekdayRow{"NoDateHasNoWeekday", 0, ""},
                      WeekdayRow{"Sunday", EncodeDate(2021, 3, 14), "Domingo"},
                      WeekdayRow{"Wednesday", EncodeDate(2021, 3, 17), "Quarta"},
                      WeekdayRow{"Saturday", EncodeDate(2021, 3, 20), "Sábado"},
                      WeekdayRow{"TimeOfDayIgnored", EncodeDate(2021, 3, 16) + 0.75, "Terça"}),
    RowName());

// Joins the two conventions: GetDate gives 0 for empty text, and WeekdayName turns 0 into an empty
// name.
TEST_F(ControlsTest, AnEmptyDateEditGivesNoWeekday) {
    const auto& edit = Get<TDateEditPlus>("depData");
    EXPECT_EQ(edit.WeekdayName(edit.GetDate()), "");
}

}  // namespace
