// Focus moves, Tab order and key routing, checked as golden transcripts of the handlers.
#include <gtest/gtest.h>

#include "TestForms.h"
#include "core/Application.h"
#include "core/Exceptions.h"
#include "robot/Robot.h"

namespace {

// The entries noted by Show are still in the transcript when a test starts, so a test that does
// not check them calls Take first. Recorded robot failures are not checked at the end, which lets
// tests provoke them.
class FocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The transcript and the hooks are static and outlive a test, so they are cleared before
        // the new form can write to them.
        ResetTestState();
        Application().CreateForm(form);
        form->Show();
    }
    void TearDown() override {
        // The forms go first, so that anything noted while they are freed is wiped too. The hooks
        // capture the test and its locals by reference and must not outlive it.
        Application().FreeAllForms();
        ResetTestState();
    }
    QStringList Take() {
        QStringList t = Transcript();
        Transcript().clear();
        return t;
    }
    TWinControl& Box(const char* name) { return form->Box(name); }

    TRobot robot;
    TFocusForm* form = nullptr;
};

TEST_F(FocusTest, ShowActivatesThenEntersTheFirstTabStopOuterToInner) {
    EXPECT_EQ(Take(), QStringList({"frmFocus activate", "outer enter", "c enter"}));
    EXPECT_TRUE(Box("c").Focused());
}

// Only containers not shared by both ends are crossed. c and b both lie in outer, so outer stays
// silent in the first move; d lies in other, so the second leaves b, inner and outer in turn.
TEST_F(FocusTest, MovesExitInnerToOuterThenEnterOuterToInner) {
    Take();
    robot.Focus(Box("b"));
    EXPECT_EQ(Take(), QStringList({"c exit", "inner enter", "b enter"}));
    robot.Focus(Box("d"));
    EXPECT_EQ(Take(),
              QStringList({"b exit", "inner exit", "outer exit", "other enter", "d enter"}));
    EXPECT_TRUE(robot.Failures().isEmpty());
}

TEST_F(FocusTest, AControlBeingLeftSeesTheNewControlFocused) {
    bool targetFocusedDuringExit = false;
    // Looks from inside c's exit handler, because a check after the move could not tell whether
    // the focus had shifted before the exit ran.
    Hooks()["c exit"] = [&] { targetFocusedDuringExit = Box("d").Focused(); };
    robot.Focus(Box("d"));
    EXPECT_TRUE(targetFocusedDuringExit);
}

TEST_F(FocusTest, AMoveDuringAnExitAbandonsTheChainAndStartsFromTheExitingControl) {
    robot.Focus(Box("b"));
    Take();
    Hooks()["inner exit"] = [&] { Box("a").SetFocus(); };
    robot.Focus(Box("d"));
    // inner is running its exit: the nested move to a (inside inner) neither exits nor enters
    // inner again; outer and other are never reached.
    EXPECT_EQ(Take(), QStringList({"b exit", "inner exit", "a enter"}));
    EXPECT_TRUE(Box("a").Focused());
    // With the hook still in place, the next exit of inner would send the focus to a again and d
    // would not be entered.
    Hooks().clear();
    robot.Focus(Box("d"));
    EXPECT_EQ(Take(),
              QStringList({"a exit", "inner exit", "outer exit", "other enter", "d enter"}));
}

TEST_F(FocusTest, AControlThatTakesTheFocusBackDuringItsExitIsLeftNormallyNextTime) {
    Take();
    // Taking the focus back cancels the move to d: nothing is entered, and c does not exit a
    // second time.
    Hooks()["c exit"] = [&] { Box("c").SetFocus(); };
    robot.Focus(Box("d"));
    EXPECT_EQ(Take(), QStringList({"c exit"}));
    EXPECT_TRUE(Box("c").Focused());
    Hooks().clear();
    robot.Key(vk::Tab);
    // c notes its exit again, so the broken-off exit must not leave it marked as already left.
    EXPECT_EQ(Take(), QStringList({"form key 9", "c key 9", "c exit", "inner enter", "a enter"}));
}

TEST_F(FocusTest, AHandlerThatThrowsDuringAnExitEndsTheChainAndIsShownOnce) {
    Take();
    Hooks()["c exit"] = [] { throw Exception("Valor inválido."); };
    robot.Focus(Box("d"));
    EXPECT_EQ(Take(), QStringList({"c exit"}));
    // ASSERT, because the next line reads the first message.
    ASSERT_EQ(robot.Messages().size(), 1u);
    EXPECT_EQ(robot.Messages()[0].text, "Valor inválido.");
    // The exception stops the handlers but does not take the focus back: d has it without having
    // noted an enter.
    EXPECT_TRUE(Box("d").Focused());
}

TEST_F(FocusTest, FocusingADisabledControlFails) {
    // Called directly, the refusal is an exception; through the robot it becomes a recorded
    // failure and the test goes on.
    EXPECT_THROW(Box("e").SetFocus(), EInvalidOperation);
    robot.Focus(Box("e"));
    EXPECT_EQ(robot.Failures().size(), 1);
    EXPECT_TRUE(Box("c").Focused());
}

TEST_F(FocusTest, TabVisitsTabStopsDepthFirstSkippingDisabledAndNonStopsAndWraps) {
    QStringList visited;
    for (int i = 0; i < 5; ++i) {
        robot.Key(vk::Tab);
        visited << form->ActiveControl()->Name();
    }
    // The walk starts at c and the fifth Tab wraps from g back to it. Shift+Tab then wraps the
    // other way, from c to g.
    EXPECT_EQ(visited, QStringList({"a", "b", "d", "g", "c"}));
    robot.Key(vk::Tab, TShiftFlag::ssShift);
    EXPECT_EQ(form->ActiveControl()->Name(), "g");
}

TEST_F(FocusTest, KeyPreviewShowsTheFormTheKeyFirstAndAZeroedKeyGoesNoFurther) {
    Take();
    // The form's handler sets this key to 0 after noting it, so c gets no key and the Tab move is
    // dropped as well.
    form->zeroKey = vk::Tab;
    robot.Key(vk::Tab);
    EXPECT_EQ(Take(), QStringList({"form key 9"}));
    EXPECT_TRUE(Box("c").Focused());
    robot.Key(vk::Down);
    EXPECT_EQ(Take(), QStringList({"form key 40", "c key 40"}));
}

TEST_F(FocusTest, SetFocusOnAnInactiveFormRunsTheChainWhenItIsActivatedAgain) {
    TDialogForm* other = nullptr;
    Application().CreateForm(other);
    other->Show();
    Take();
    // On the inactive form ActiveControl changes at once, but the handlers wait. The chain run on
    // activation still starts at c, which was focused last.
    Box("d").SetFocus();
    EXPECT_TRUE(Transcript().isEmpty());
    EXPECT_EQ(form->ActiveControl(), &Box("d"));
    EXPECT_FALSE(Box("d").Focused());
    robot.Activate(*form);
    EXPECT_EQ(Take(),
              QStringList({"frmFocus activate", "c exit", "outer exit", "other enter", "d enter"}));
}

TEST_F(FocusTest, InputToAFormBehindAModalFormIsRefused) {
    // Registered before ShowModal, which returns only after the dialog is closed; the cancel
    // gesture in here is what ends it.
    robot.OnModal("TDialogForm", [&](TForm& dialog) {
        robot.Focus(Box("d"));
        EXPECT_EQ(robot.Failures().size(), 1);
        robot.Gesture(
            dialog, [&] { dialog.SetModalResult(mr::Cancel); }, "cancel");
    });
    TDialogForm* dialog = nullptr;
    Application().CreateForm(dialog);
    dialog->ShowModal();
    EXPECT_TRUE(Box("c").Focused());
}

}  // namespace
