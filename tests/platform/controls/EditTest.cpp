// Plain, masked and spin edits, typed through the form's key dispatch as a user types.
#include "ControlsFixture.h"
#include "controls/Edit.h"
#include "controls/MaskEdit.h"
#include "controls/SpinEdit.h"
#include "core/Exceptions.h"

namespace {

// How the focus reaches the edit before the keys are played.
enum class Entry { Mouse, Keyboard };

// The text is in place before the focus arrives, because the kind of entry decides where the caret
// and the selection are when the keys are played.
struct TypingRow {
    std::string name;
    const char* edit;
    QString initial;  // set from code before the edit is entered
    Entry entry;
    QString keys;
    QString expected;
};

class TypingTest : public ControlsTableTest<TypingRow> {};

TEST_P(TypingTest, LeavesTheExpectedText) {
    const TypingRow& row = GetParam();
    auto& edit = Get<TEdit>(row.edit);
    // edtTexto already has the focus when the form is shown. Without moving it away first,
    // focusing edtTexto would be no new entry, and Mouse and Keyboard could not differ.
    FocusByKeyboard(Get<TEdit>("edtDepois"));
    Do([&] { edit.SetText(row.initial); });
    if (row.entry == Entry::Mouse)
        robot.Focus(edit);
    else
        FocusByKeyboard(edit);
    Keys(row.keys);
    EXPECT_EQ(edit.Text(), row.expected);
}

// Forty is the length to which edtTexto holds typed text, so this fills it exactly. The letter
// takes two bytes in UTF-8, so the rows that use it also show that the limit counts characters.
const QString k40 = QString(40, QChar(0x00E7));  // 40 × "ç"

// After a mouse entry the caret is at the end, so "{Left}x" turns "abc" into "abxc"; after a
// keyboard entry the first key replaces everything. That is why a full edit refuses "é" in the one
// case and becomes "é" in the other. Characters that the masked and spin edits do not take are
// dropped one by one, and the rest of the script goes on.
INSTANTIATE_TEST_SUITE_P(
    Edit, TypingTest,
    ::testing::Values(
        TypingRow{"MouseEntryPutsTheCaretAtTheEnd", "edtTexto", "abc", Entry::Mouse, "d", "abcd"},
        TypingRow{"KeyboardEntrySelectsAllSoTypingReplaces", "edtTexto", "abc", Entry::Keyboard,
                  "x", "x"},
        TypingRow{"BackspaceRemovesBeforeTheCaret", "edtTexto", "abc", Entry::Mouse, "{Back}",
                  "ab"},
        TypingRow{"BackspaceRemovesTheSelection", "edtTexto", "abc", Entry::Keyboard, "{Back}", ""},
        TypingRow{"DeleteAtTheEndRemovesNothing", "edtTexto", "abc", Entry::Mouse, "{Del}", "abc"},
        TypingRow{"DeleteRemovesAfterTheCaret", "edtTexto", "abc", Entry::Mouse, "{Home}{Del}",
                  "bc"},
        TypingRow{"TypingInsertsAtTheCaret", "edtTexto", "abc", Entry::Mouse, "{Left}x", "abxc"},
        TypingRow{"BackspaceAtTheStartRemovesNothing", "edtTexto", "abc", Entry::Mouse,
                  "{Home}{Back}", "abc"},
        TypingRow{"AccentedTextIsKept", "edtTexto", "", Entry::Mouse, "Férias de verão, ação",
                  "Férias de verão, ação"},
        TypingRow{"FortyCharactersHoldForTypedText", "edtTexto", "", Entry::Mouse,
                  QString(45, QChar(0x00E1)), QString(40, QChar(0x00E1))},
        TypingRow{"AFullEditRefusesMore", "edtTexto", k40, Entry::Mouse, "é", k40},
        TypingRow{"AFullSelectionCanBeReplaced", "edtTexto", k40, Entry::Keyboard, "é", "é"},
        TypingRow{"MaskedEditTakesDigitsOnly", "medCodigo", "", Entry::Mouse, "12a3-4 5,6",
                  "123456"},
        TypingRow{"MaskedEditHoldsTwelveDigits", "medCodigo", "", Entry::Mouse, "12345678901234",
                  "123456789012"},
        TypingRow{"MaskedEditStoresNoBlanks", "medCodigo", "", Entry::Mouse, " 1 ", "1"},
        TypingRow{"SpinEditTakesDigitsOnly", "spcAno", "", Entry::Mouse, "2-+,0a", "20"},
        TypingRow{"SpinEditTypingIsNotHeldToTheRange", "spcAno", "", Entry::Mouse, "2050", "2050"},
        TypingRow{"SpinEditHoldsMaxLength", "spcAno", "", Entry::Mouse, "20211", "2021"}),
    RowName());

TEST_F(ControlsTest, TextSetFromCodeIsNotCutToMaxLength) {
    auto& edit = Get<TEdit>("edtTexto");
    // Fifty characters exceed the limit of 40 for typed text, but that limit does not apply to
    // SetText.
    Do([&] { edit.SetText(QString(50, 'x')); });
    EXPECT_EQ(edit.Text().size(), 50);
}

// Four notes come from five attempts at editing: "a", "b", {Back} and the first SetText. The
// second SetText brings the same text, and {Del} at the end removes nothing, so neither counts as
// a change. The keys need no Focus call, as edtTexto has the focus from the start.
TEST_F(ControlsTest, OnChangeRunsForEveryRealChangeTypedOrFromCode) {
    auto& edit = Get<TEdit>("edtTexto");
    Take();
    Keys("ab{Back}");
    Do([&] { edit.SetText("xyz"); });
    Do([&] { edit.SetText("xyz"); });
    Keys("{End}{Del}");
    EXPECT_EQ(Take(), QStringList({"edtTexto change", "edtTexto change", "edtTexto change",
                                   "edtTexto change"}));
}

TEST_F(ControlsTest, ReadOnlyEditRefusesTyping) {
    auto& edit = Get<TEdit>("edtTexto");
    Do([&] {
        edit.SetText("abc");
        edit.SetReadOnly(true);
    });
    // Leaving and entering again puts the caret at the end of "abc". {Back} then has a character
    // before it and {Del} after {Home} has one behind it, so only the read-only state can stop
    // them.
    robot.Focus(Get<TEdit>("edtDepois"));
    robot.Focus(edit);
    Keys("d{Back}{Home}{Del}");
    EXPECT_EQ(edit.Text(), "abc");
}

TEST_F(ControlsTest, TheRobotCanPlaceTheCaretAndSelect) {
    auto& edit = Get<TEdit>("edtTexto");
    Do([&] {
        edit.SetText("abcdef");
        // Positions count from 0, so start 2 and length 2 select "cd" in "abcdef". Typing replaces
        // the selection and leaves the caret after the new character, at 3.
        edit.SetSelStart(2);
        edit.SetSelLength(2);
    });
    EXPECT_EQ(edit.SelText(), "cd");
    Keys("X");
    EXPECT_EQ(edit.Text(), "abXef");
    EXPECT_EQ(edit.SelStart(), 3);
}

// changes tells whether storing the text must run the change handler, which is checked apart from
// the text itself.
struct MaskCodeRow {
    std::string name;
    QString set;
    QString stored;
    bool changes;
};

class MaskCodeTest : public ControlsTableTest<MaskCodeRow> {};

TEST_P(MaskCodeTest, StoresTheTextWithoutTrailingBlanks) {
    auto& edit = Get<TMaskEdit>("medCodigo");
    Take();
    Do([&] { edit.SetText(GetParam().set); });
    EXPECT_EQ(edit.Text(), GetParam().stored);
    EXPECT_EQ(Take(), GetParam().changes ? QStringList{"medCodigo change"} : QStringList{});
}

// The mask governs typing and not SetText: letters stay, and so do 16 digits in an edit with 12
// positions. Three blanks are trimmed to empty text, which equals what was there before, so no
// change is noted.
INSTANTIATE_TEST_SUITE_P(
    MaskEdit, MaskCodeTest,
    ::testing::Values(MaskCodeRow{"TrailingBlanksGo", "123   ", "123", true},
                      MaskCodeRow{"LeadingBlanksStay", "  12", "  12", true},
                      MaskCodeRow{"OtherCharactersStay", "ab 1 ", "ab 1", true},
                      MaskCodeRow{"LongTextStays", "0000000000001234", "0000000000001234", true},
                      MaskCodeRow{"OnlyBlanksChangeNothing", "   ", "", false}),
    RowName());

TEST_F(ControlsTest, MaskWithOtherThanDigitPositionsIsRefused) {
    auto& edit = Get<TMaskEdit>("medCodigo");
    // A refused mask must leave the earlier one in force. Its 12 positions are the twelve 9s
    // before the first semicolon.
    EXPECT_THROW(edit.SetEditMask("!99/99/9999;1;_"), EResourceError);
    EXPECT_EQ(edit.EditMask(), "999999999999;0; ");
    EXPECT_EQ(edit.MaskPositions(), 12);
}

struct SpinValueRow {
    std::string name;
    QString text;
    int value;
};

class SpinValueTest : public ControlsTableTest<SpinValueRow> {};

TEST_P(SpinValueTest, ReadsTheValueFromTheText) {
    auto& spin = Get<TSpinEdit>("spcAno");
    Do([&] { spin.SetText(GetParam().text); });
    EXPECT_EQ(spin.Value(), GetParam().value);
}

// Reading does not clamp: 20, 2050 and -5 come back as they are, though the range is 1990 to 2020.
// The minimum replaces only text that is no number, empty text included.
INSTANTIATE_TEST_SUITE_P(SpinEdit, SpinValueTest,
                         ::testing::Values(SpinValueRow{"EmptyReadsAsMinValue", "", 1990},
                                           SpinValueRow{"NotANumberReadsAsMinValue", "abc", 1990},
                                           SpinValueRow{"ShortNumberReadsAsItself", "20", 20},
                                           SpinValueRow{"AboveTheRangeReadsAsItself", "2050", 2050},
                                           SpinValueRow{"InTheRange", "2001", 2001},
                                           SpinValueRow{"NegativeReadsAsItself", "-5", -5}),
                         RowName());

// text is the clamped result in both modes; setValue is ignored when keys are given.
struct SpinStepRow {
    std::string name;
    QString start;
    QString keys;  // played with the focus in the spin edit, or "" to call SetValue(setValue)
    int setValue;
    QString text;
};

class SpinStepTest : public ControlsTableTest<SpinStepRow> {};

TEST_P(SpinStepTest, ClampsIntoTheRange) {
    const SpinStepRow& row = GetParam();
    auto& spin = Get<TSpinEdit>("spcAno");
    robot.Focus(spin);
    // SetText does not clamp, which lets a row start outside the range or from text that is no
    // number.
    Do([&] { spin.SetText(row.start); });
    if (row.keys.isEmpty())
        Do([&] { spin.SetValue(row.setValue); });
    else
        Keys(row.keys);
    EXPECT_EQ(spin.Text(), row.text);
}

// The step is taken from the value read and the result is then clamped: 2050 down gives 2049,
// which becomes 2020. "abc" reads as 1990, so one step up gives 1991.
INSTANTIATE_TEST_SUITE_P(
    SpinEdit, SpinStepTest,
    ::testing::Values(SpinStepRow{"SetValueBelowMin", "2000", "", 1989, "1990"},
                      SpinStepRow{"SetValueAboveMax", "2000", "", 2021, "2020"},
                      SpinStepRow{"SetValueInRange", "2000", "", 2005, "2005"},
                      SpinStepRow{"UpFromMaxStays", "2020", "{Up}", 0, "2020"},
                      SpinStepRow{"DownFromMinStays", "1990", "{Down}", 0, "1990"},
                      SpinStepRow{"UpSteps", "1999", "{Up}{Up}", 0, "2001"},
                      SpinStepRow{"DownFromATypedYearAboveTheRange", "2050", "{Down}", 0, "2020"},
                      SpinStepRow{"UpFromNoNumberStartsAtMin", "abc", "{Up}", 0, "1991"}),
    RowName());

// The edit loads with 1999, so an increment of 5 gives 2004 and stepping down returns to 1999.
TEST_F(ControlsTest, SpinButtonsStepByIncrement) {
    auto& spin = Get<TSpinEdit>("spcAno");
    Do([&] {
        spin.SetIncrement(5);
        spin.SpinUp();
    });
    EXPECT_EQ(spin.Value(), 2004);
    Do([&] { spin.SpinDown(); });
    EXPECT_EQ(spin.Value(), 1999);
}

TEST_F(ControlsTest, ResourceValuesAreClampedWithoutRunningOnChange) {
    EXPECT_EQ(Get<TSpinEdit>("spcAno").Text(), "1999");
    EXPECT_EQ(Get<TSpinEdit>("spcMes").Text(), "12");
    // This is the first Take of the test, so it holds everything noted since the form was created.
    // The two entries come from showing the form, and the absence of any "change" proves that
    // loading the values ran no change handler.
    EXPECT_EQ(Take(), QStringList({"panEdits enter", "edtTexto enter"}));
}

}  // namespace
