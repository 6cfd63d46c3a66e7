// Radio buttons, progress bar, page control, flat buttons, menus, labels and the containers.
#include <QJsonArray>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ControlsFixture.h"
#include "controls/ButtonFlat.h"
#include "controls/Edit.h"
#include "controls/Label.h"
#include "controls/MainMenu.h"
#include "controls/MenuItem.h"
#include "controls/PageControl.h"
#include "controls/ProgressBar.h"
#include "controls/RadioButton.h"
#include "controls/TabSheet.h"
#include "core/ClassRegistry.h"
#include "core/Exceptions.h"

namespace {

// UserClick goes through robot.Click. The other two call SetChecked inside Do, and only
// CheckFromCode passes true.
enum class How { UserClick, CheckFromCode, UncheckFromCode };

// One action on one button and the state it must leave in the whole group. The named button need
// not be checked afterwards: unchecking rbtIncluir leaves all three false.
struct RadioRow {
    std::string name;
    const char* button;
    How how;
    std::array<bool, 3> checked;  // rbtIncluir, rbtExcluir, rbtOutro
    QStringList transcript;
};

class RadioTest : public ControlsTableTest<RadioRow> {};

TEST_P(RadioTest, OneButtonOfAParentIsChecked) {
    const RadioRow& row = GetParam();
    auto& button = Get<TRadioButton>(row.button);
    // Drops whatever was noted while the form was being shown, so the transcript compared at the
    // end holds this row's action alone.
    Take();
    if (row.how == How::UserClick)
        robot.Click(button);
    else
        Do([&] { button.SetChecked(row.how == How::CheckFromCode); });
    // All three states are read after the action and compared as one array, so a second button
    // left checked fails as surely as the wrong one being checked.
    const std::array<bool, 3> checked{Get<TRadioButton>("rbtIncluir").Checked(),
                                      Get<TRadioButton>("rbtExcluir").Checked(),
                                      Get<TRadioButton>("rbtOutro").Checked()};
    EXPECT_EQ(checked, row.checked);
    EXPECT_TRUE(Get<TRadioButton>("rbtSozinho").Checked()) << "another parent is another group";
    // Checking from code must note a click just as the user's click does, while unchecking from
    // code notes nothing. A handler on these buttons therefore also runs when the program sets the
    // check.
    EXPECT_EQ(Take(), row.transcript);
}

INSTANTIATE_TEST_SUITE_P(Radio, RadioTest,
                         ::testing::Values(RadioRow{"ClickingUncheckedChecksItAndUnchecksTheOthers",
                                                    "rbtExcluir",
                                                    How::UserClick,
                                                    {false, true, false},
                                                    {"rbtExcluir click"}},
                                           RadioRow{"ClickingTheCheckedOneChangesNothingButClicks",
                                                    "rbtIncluir",
                                                    How::UserClick,
                                                    {true, false, false},
                                                    {"rbtIncluir click"}},
                                           RadioRow{"CheckingFromCodeClicksAsInVcl",
                                                    "rbtOutro",
                                                    How::CheckFromCode,
                                                    {false, false, true},
                                                    {"rbtOutro click"}},
                                           RadioRow{"UncheckingFromCodeLeavesNoneChecked",
                                                    "rbtIncluir",
                                                    How::UncheckFromCode,
                                                    {false, false, false},
                                                    {}}),
                         RowName());

// Both searches start at spcMes with the same arguments, and only the click between them moves the
// answer. The stop is worked out from the current check, so code that changes the check also
// changes where the group is entered.
TEST_F(ControlsTest, TheCheckedRadioButtonIsItsGroupsTabStop) {
    auto& incluir = Get<TRadioButton>("rbtIncluir");
    auto& excluir = Get<TRadioButton>("rbtExcluir");
    EXPECT_EQ(form->FindNextTabStop(&Get<TWinControl>("spcMes"), true), &incluir);
    robot.Click(excluir);
    EXPECT_EQ(form->FindNextTabStop(&Get<TWinControl>("spcMes"), true), &excluir);
}

TEST_F(ControlsTest, SpaceChecksTheFocusedRadioButton) {
    auto& outro = Get<TRadioButton>("rbtOutro");
    robot.Focus(outro);
    // Clears the notes of the focus move, so the one click that remains can only come from the
    // Space key.
    Take();
    robot.Key(vk::Space);
    EXPECT_TRUE(outro.Checked());
    EXPECT_FALSE(Get<TRadioButton>("rbtIncluir").Checked());
    EXPECT_EQ(Take(), QStringList({"rbtOutro click"}));
}

// Each row starts with the focus on "Incluir" (checked) and presses its keys; the focus and the
// check end on the same button, whose click is the only event.
struct RadioKeyRow {
    std::string name;
    // Pressed in order, each with its own shift state; {} means no modifier.
    std::vector<std::pair<Word, TShiftState>> keys;
    const char* disabled;  // a button of the group that cannot take the focus, or none
    // Must be both focused and checked at the end. A row whose keys do nothing names rbtIncluir,
    // where every row starts.
    const char* ends;
    QStringList clicks;
};

class RadioKeyTest : public ControlsTableTest<RadioKeyRow> {};

TEST_P(RadioKeyTest, MovesTheFocusAndTheCheckTogether) {
    const RadioKeyRow& row = GetParam();
    // Disabled before the focus is placed and the transcript cleared, so the group has its final
    // shape when the first key arrives.
    if (row.disabled) Get<TRadioButton>(row.disabled).SetEnabled(false);
    FocusByKeyboard(Get<TRadioButton>("rbtIncluir"));
    Take();
    for (const auto& [key, shift] : row.keys) robot.Key(key, shift);
    auto& ends = Get<TRadioButton>(row.ends);
    EXPECT_TRUE(ends.Focused());
    // Walks the whole group, so a button that wrongly kept its check after the move fails under
    // its own name.
    for (const char* name : {"rbtIncluir", "rbtExcluir", "rbtOutro"})
        EXPECT_EQ(Get<TRadioButton>(name).Checked(), name == std::string(row.ends)) << name;
    // The clicks show the path as well as the end. Three Rights from rbtIncluir must click
    // rbtExcluir, rbtOutro and then rbtIncluir, which the final state alone could not tell from no
    // move at all.
    EXPECT_EQ(Take(), row.clicks);
    EXPECT_EQ(form->FindNextTabStop(&Get<TWinControl>("spcMes"), true), &ends)
        << "Tab enters the group at its checked button";
}

constexpr TShiftState kAlt = TShiftFlag::ssAlt;

INSTANTIATE_TEST_SUITE_P(
    RadioKeys, RadioKeyTest,
    ::testing::Values(
        RadioKeyRow{
            "RightChecksTheNext", {{vk::Right, {}}}, nullptr, "rbtExcluir", {"rbtExcluir click"}},
        RadioKeyRow{
            "DownChecksTheNext", {{vk::Down, {}}}, nullptr, "rbtExcluir", {"rbtExcluir click"}},
        RadioKeyRow{"LeftFromTheFirstWrapsToTheLast",
                    {{vk::Left, {}}},
                    nullptr,
                    "rbtOutro",
                    {"rbtOutro click"}},
        RadioKeyRow{"UpFromTheFirstWrapsToTheLast",
                    {{vk::Up, {}}},
                    nullptr,
                    "rbtOutro",
                    {"rbtOutro click"}},
        RadioKeyRow{"RightFromTheLastWrapsToTheFirst",
                    {{vk::Right, {}}, {vk::Right, {}}, {vk::Right, {}}},
                    nullptr,
                    "rbtIncluir",
                    {"rbtExcluir click", "rbtOutro click", "rbtIncluir click"}},
        RadioKeyRow{"ADisabledButtonIsPassedOver",
                    {{vk::Right, {}}},
                    "rbtExcluir",
                    "rbtOutro",
                    {"rbtOutro click"}},
        RadioKeyRow{"TheAcceleratorFocusesAndChecks",
                    {{'O', kAlt}},
                    nullptr,
                    "rbtOutro",
                    {"rbtOutro click"}},
        RadioKeyRow{"ArrowsWithCtrlDoNothing",
                    {{vk::Right, TShiftFlag::ssCtrl}},
                    nullptr,
                    "rbtIncluir",
                    {}}),
    RowName());

TEST_F(ControlsTest, TheAcceleratorReachesARadioButtonFromAnotherControl) {
    FocusByKeyboard(Get<TWinControl>("edtDepois"));
    // Drops the notes of entering edtDepois, so the panEdits exit expected below belongs to the
    // accelerator's own move.
    Take();
    robot.Key('O', TShiftFlag::ssAlt);
    EXPECT_TRUE(Get<TRadioButton>("rbtOutro").Focused());
    EXPECT_TRUE(Get<TRadioButton>("rbtOutro").Checked());
    // The focus moves first, with its exits, and then the button is clicked.
    EXPECT_EQ(Take(), QStringList({"panEdits exit", "rbtOutro click"}));
}

// act runs on the bar as the form loaded it, and position is read once act has returned, so a row
// with several calls checks only their final effect.
struct ProgressRow {
    std::string name;
    std::function<void(TProgressBar&)> act;
    int position;
};

class ProgressTest : public ControlsTableTest<ProgressRow> {};

// The rows lean on the loaded state of pgbProgresso: its range is 0 to 100, and a single StepIt
// brings it to 10. Changing those values in the form resource changes what the rows must expect.
TEST_P(ProgressTest, HoldsThePositionWithinTheRange) {
    auto& bar = Get<TProgressBar>("pgbProgresso");
    Do([&] { GetParam().act(bar); });
    EXPECT_EQ(bar.Position(), GetParam().position);
}

INSTANTIATE_TEST_SUITE_P(
    ProgressBar, ProgressTest,
    ::testing::Values(
        ProgressRow{"AboveMaxIsHeldAtMax", [](TProgressBar& b) { b.SetPosition(150); }, 100},
        ProgressRow{"BelowMinIsHeldAtMin", [](TProgressBar& b) { b.SetPosition(-5); }, 0},
        ProgressRow{"StepsPastMaxAreHeldAtMax",
                    [](TProgressBar& b) {
                        b.SetMax(2);
                        // Counting from 0 against a maximum of 2, the steps give 1, 2 and again 2:
                        // the third is held back instead of reaching 3.
                        for (int i = 0; i < 3; ++i) b.StepBy(1);
                    },
                    2},
        ProgressRow{"AZeroRangeHoldsAtZero",
                    [](TProgressBar& b) {
                        // The range shrinks to 0 to 0, so the step that follows has no room and
                        // must end at 0 and not at 1.
                        b.SetMax(0);
                        b.StepBy(1);
                    },
                    0},
        ProgressRow{"LoweringMaxPullsThePositionDown",
                    [](TProgressBar& b) {
                        b.SetPosition(80);
                        // 80 was within the range when it was set. No SetPosition follows, so the
                        // setter of the limit has to pull the position to 50 itself.
                        b.SetMax(50);
                    },
                    50},
        ProgressRow{"RaisingMinPushesThePositionUp",
                    [](TProgressBar& b) {
                        b.SetPosition(10);
                        // The same rule at the other end: 10 falls below the new minimum, and
                        // SetMin alone must lift it to 20.
                        b.SetMin(20);
                    },
                    20},
        ProgressRow{"StepItMovesByStep", [](TProgressBar& b) { b.StepIt(); }, 10}),
    RowName());

// No setter is called here, so the values are what loading left behind. This covers the load path,
// where the range and the position arrive as separate properties, while the table above covers
// calls from code.
TEST_F(ControlsTest, AResourcePositionIsHeldToTheResourceRange) {
    const auto& bar = Get<TProgressBar>("pgbCarregada");
    EXPECT_EQ(bar.Min(), 2);
    EXPECT_EQ(bar.Max(), 5);
    EXPECT_EQ(bar.Position(), 5);
}

// The active page and the visible tabs are separate matters: tshFormulario is missing from
// VisibleTabs, yet it is the active page and its dbc1 can take the focus. PageIndex counts pages
// and not visible tabs, so tshOutra is at 1 although its tab is the only one showing.
TEST_F(ControlsTest, OnlyTheActivePageShowsAndAHiddenTabHidesOnlyTheTab) {
    auto& pages = Get<TPageControl>("pgcPadrao");
    auto& formulario = Get<TTabSheet>("tshFormulario");
    auto& outra = Get<TTabSheet>("tshOutra");
    EXPECT_EQ(pages.ActivePage(), &formulario);
    EXPECT_EQ(pages.Pages(), (std::vector<TTabSheet*>{&formulario, &outra}));
    EXPECT_EQ(pages.VisibleTabs(), (std::vector<TTabSheet*>{&outra}));
    EXPECT_EQ(outra.PageIndex(), 1);
    EXPECT_TRUE(Get<TWinControl>("dbc1").CanFocus());
    EXPECT_FALSE(Get<TWinControl>("edtOutra").CanFocus()) << "a hidden page's controls";
    // One control of each page is checked before and after the switch, so the answers must swap:
    // CanFocus depends on the page a control lies in.
    Do([&] { pages.SetActivePage(&outra); });
    EXPECT_TRUE(Get<TWinControl>("edtOutra").CanFocus());
    EXPECT_FALSE(Get<TWinControl>("dbc1").CanFocus());
}

TEST_F(ControlsTest, APageOfAnotherPageControlIsRefused) {
    auto& pages = Get<TPageControl>("pgcPadrao");
    // Never given to a page control, so it is not among the pages of pgcPadrao. It also dies with
    // this test, so the refusal must leave no pointer to it behind; the last check shows the old
    // page still active.
    TTabSheet stray(nullptr);
    EXPECT_THROW(pages.SetActivePage(&stray), EInvalidOperation);
    EXPECT_EQ(pages.ActivePage(), &Get<TTabSheet>("tshFormulario"));
}

TEST_F(ControlsTest, AFlatButtonClicksWithoutTakingTheFocus) {
    auto& button = Get<TButtonFlat>("sbtIncluir");
    Take();
    robot.Click(button);
    EXPECT_EQ(Take(), QStringList({"sbtIncluir click"}));
    // Nothing in this test focuses edtTexto, so it has held the focus since the form was shown.
    // The transcript agrees, with a click and neither an enter nor an exit.
    EXPECT_TRUE(Get<TEdit>("edtTexto").Focused());
    EXPECT_EQ(button.Glyph(), "incluir");
    EXPECT_EQ(button.NumGlyphs(), 2);
    EXPECT_EQ(button.Hint(), "Incluir");
    EXPECT_TRUE(button.ShowHint());
}

TEST_F(ControlsTest, ADisabledFlatButtonIgnoresClicks) {
    auto& button = Get<TButtonFlat>("sbtExcluir");
    Take();
    // Click is called on the button itself and not through the robot's mouse, so the button has to
    // hold the event back on its own.
    Do([&] { button.Click(); });
    EXPECT_EQ(Take(), QStringList());
    // The same call after enabling does note a click. This shows that the handler is connected,
    // and that the empty transcript above comes from the disabled state.
    Do([&] {
        button.SetEnabled(true);
        button.Click();
    });
    EXPECT_EQ(Take(), QStringList({"sbtExcluir click"}));
}

TEST_F(ControlsTest, MenuItemsKeepTheirParentsAndOrder) {
    auto& menu = Get<TMainMenu>("mnuMenu");
    auto& operacao = Get<TMenuItem>("mnuOperacao");
    auto& ajuda = Get<TMenuItem>("mnuAjuda");
    // Pointers are compared, so both the order and the identity of the items count. The separator
    // N1 is an item like the others in the list below.
    EXPECT_EQ(menu.Items().Items(), (std::vector<TMenuItem*>{&operacao, &ajuda}));
    EXPECT_EQ(operacao.Items(),
              (std::vector<TMenuItem*>{&Get<TMenuItem>("mnuIncluir"), &Get<TMenuItem>("mnuExcluir"),
                                       &Get<TMenuItem>("N1")}));
    EXPECT_TRUE(Get<TMenuItem>("N1").IsLine());
    EXPECT_EQ(Get<TMenuItem>("mnuIncluir").ShortCut(), "Ctrl+I");
    // mnuSobre is not one of the two top-level items, so Menu() has to find the main menu for a
    // nested item too.
    EXPECT_EQ(Get<TMenuItem>("mnuSobre").Menu(), &menu);
}

// An empty transcript means that the click must be swallowed without a note.
struct MenuClickRow {
    std::string name;
    const char* item;
    QStringList transcript;
};

class MenuClickTest : public ControlsTableTest<MenuClickRow> {};

TEST_P(MenuClickTest, RunsOnClickOnlyWhenReachable) {
    Take();
    // No menu is opened first: Click is called straight on the item. It must therefore look at its
    // own state and at its parents', or mnuSobre under its disabled parent would note a click.
    Do([&] { Get<TMenuItem>(GetParam().item).Click(); });
    EXPECT_EQ(Take(), GetParam().transcript);
}

INSTANTIATE_TEST_SUITE_P(
    Menu, MenuClickTest,
    ::testing::Values(MenuClickRow{"EnabledItemClicks", "mnuIncluir", {"mnuIncluir click"}},
                      MenuClickRow{"DisabledItemDoesNot", "mnuExcluir", {}},
                      MenuClickRow{"ItemUnderADisabledParentDoesNot", "mnuSobre", {}}),
    RowName());

TEST_F(ControlsTest, ALabelNamesItsFocusControlAndNeverTakesTheFocus) {
    const auto& label = Get<TLabel>("lblTexto");
    // FocusControl only points at the edit that the label stands for. The label itself is not
    // windowed, as the last check shows, which rules it out as a holder of the focus.
    EXPECT_EQ(label.FocusControl(), &Get<TEdit>("edtTexto"));
    EXPECT_FALSE(label.AutoSize());
    EXPECT_TRUE(label.Transparent());
    EXPECT_TRUE(label.Font().Bold());
    EXPECT_FALSE(label.IsWinControl());
}

struct TabStopRow {
    std::string name;
    const char* control;
};

class ContainerTest : public ControlsTableTest<TabStopRow> {};

TEST_P(ContainerTest, IsWindowedButNoTabStop) {
    const auto& control = Get<TControl>(GetParam().control);
    // ASSERT and not EXPECT: the static_cast below is undefined for a control that is no
    // TWinControl, so the test has to stop here.
    ASSERT_TRUE(control.IsWinControl());
    EXPECT_FALSE(static_cast<const TWinControl&>(control).TabStop());
}

INSTANTIATE_TEST_SUITE_P(Containers, ContainerTest,
                         ::testing::Values(TabStopRow{"Panel", "panEdits"},
                                           TabStopRow{"GroupBox", "grbOperacao"},
                                           TabStopRow{"ScrollBox", "scbFormulario"},
                                           TabStopRow{"PageControl", "pgcPadrao"},
                                           TabStopRow{"TabSheet", "tshFormulario"},
                                           TabStopRow{"ProgressBar", "pgbProgresso"}),
                         RowName());

struct BadResourceRow {
    std::string name;
    const char* className;
    const char* property;
    // A JSON value and not a string, since a bad value can have another shape: the weekday row
    // passes an array whose second element is a number.
    QJsonValue value;
};

// Works without the form fixture, because each row needs just one bare component made from its
// class name.
class BadResourceTest : public ::testing::TestWithParam<BadResourceRow> {};

TEST_P(BadResourceTest, IsRefusedLoudly) {
    const BadResourceRow& row = GetParam();
    // Created without an owner, so the unique_ptr has to delete it, also when the property is
    // refused.
    std::unique_ptr<TComponent> component(CreateComponentOfClass(row.className, nullptr));
    // A value that cannot be understood must raise EResourceError and not fall back to a default,
    // so that a mistake in a form resource shows when it is loaded.
    EXPECT_THROW(component->SetPropertyFromResource(row.property, row.value), EResourceError);
}

INSTANTIATE_TEST_SUITE_P(
    Resources, BadResourceTest,
    ::testing::Values(BadResourceRow{"UnknownBevelCut", "TPanel", "BevelInner", "bvDeep"},
                      BadResourceRow{"UnknownBevelShape", "TBevel", "Shape", "bsCircle"},
                      BadResourceRow{"UnknownBorderStyle", "TScrollBox", "BorderStyle", "bsThick"},
                      BadResourceRow{"UnsupportedMask", "TMaskEdit", "EditMask", "LL-99;0;_"},
                      BadResourceRow{"ActivePageThatIsNoPage", "TPageControl", "ActivePage", "x"},
                      BadResourceRow{"MenuParentThatIsNoMenu", "TMenuItem", "Parent", "x"},
                      BadResourceRow{"WeekdayListWithANumber", "TDateEditPlus", "NomeSemana",
                                     QJsonArray{"Domingo", 2}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
