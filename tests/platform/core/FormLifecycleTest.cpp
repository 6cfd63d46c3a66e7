// Form creation, handler replacement, modal runs, close actions and the input boundary.
#include <gtest/gtest.h>

#include <stdexcept>

#include "TestForms.h"
#include "core/Application.h"
#include "core/Exceptions.h"
#include "core/Screen.h"
#include "robot/Robot.h"

namespace {

class FormLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { ResetTestState(); }
    void TearDown() override {
        Application().FreeAllForms();
        Screen().SetCursor(cr::Default);
        // The watched pointer refers to a local variable of a test, so it must be dropped before
        // another form's creation handler could read through it.
        TBaseForm::watchedRef = nullptr;
        ResetTestState();
    }
    // Counts what the application owns; tests compare it with an earlier reading instead of a
    // fixed number.
    size_t FormCount() const { return Application().Components().size(); }

    TRobot robot;
};

TEST_F(FormLifecycleTest, CreateFormStoresTheReferenceBeforeTheCreationHandlerRuns) {
    TBaseForm* ref = nullptr;
    // Must come before CreateForm, since FormCreate reads it while that call is still running.
    TBaseForm::watchedRef = &ref;
    Application().CreateForm(ref);
    EXPECT_EQ(Transcript(), QStringList({"base create, ref set"}));
    EXPECT_EQ(ref->Owner(), &Application());
}

TEST_F(FormLifecycleTest, ADerivedHandlerOfTheSameNameReplacesTheBaseOneAndCallsIt) {
    TDerivedForm* form = nullptr;
    Application().CreateForm(form);
    // One handler is bound to the name. "base create" appears second because the derived handler
    // calls the base one itself, not because both are registered.
    EXPECT_EQ(Transcript(), QStringList({"derived create", "base create"}));
}

TEST_F(FormLifecycleTest, AnExceptionInTheCreationHandlerIsShownAndTheFormStillExists) {
    // The key matches because watchedRef is null here; with the reference being watched, the entry
    // would read "base create, ref set" and this hook would not run.
    Hooks()["base create"] = [] { throw Exception("Falha ao criar."); };
    TBaseForm* form = nullptr;
    Application().CreateForm(form);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(robot.Messages().size(), 1u);
    EXPECT_EQ(robot.Messages()[0].text, "Falha ao criar.");
}

TEST_F(FormLifecycleTest, AModalResultSetInAHandlerEndsTheLoopAfterTheHandlerFinishes) {
    TFocusForm* owner = nullptr;
    Application().CreateForm(owner);
    owner->Show();
    // A busy cursor set before the modal run must give way to the default one inside it and come
    // back afterwards.
    Screen().SetCursor(cr::HourGlass);
    int cursorInside = 99;
    robot.OnModal("TDialogForm", [&](TForm& dialog) {
        cursorInside = Screen().Cursor();
        robot.Click(static_cast<TDialogForm&>(dialog).Box("ok"));
    });
    TDialogForm* dialog = nullptr;
    Application().CreateForm(dialog);
    // Drops the entries from showing the owner, so the comparison below starts with the modal run.
    Transcript().clear();
    EXPECT_EQ(dialog->ShowModal(), mr::Ok);
    // The click handler sets the modal result before it records its entry, so "ok click end" ahead
    // of "dialog close" proves that closing waits for the handler to return.
    EXPECT_EQ(Transcript(), QStringList({"frmDialog activate", "ok click end", "dialog close",
                                         "frmFocus activate"}));
    EXPECT_EQ(cursorInside, cr::Default);
    EXPECT_EQ(Screen().Cursor(), cr::HourGlass);
    EXPECT_EQ(Application().ActiveForm(), owner);
    EXPECT_TRUE(robot.Failures().isEmpty());
}

TEST_F(FormLifecycleTest, ACloseActionOfNoneKeepsTheModalFormOpen) {
    TDialogForm* dialog = nullptr;
    Application().CreateForm(dialog);
    // FormClose passes this value on at every close attempt. With caNone the first click is
    // refused and the modal run continues, so the script can change the value and click again.
    dialog->closeAction = TCloseAction::caNone;
    robot.OnModal("TDialogForm", [&](TForm&) {
        robot.Click(dialog->Box("ok"));
        EXPECT_FALSE(dialog->ModalEnded());
        // Hiding, unlike the default caFree, keeps the form alive so that Visible() can be read
        // after ShowModal returns.
        dialog->closeAction = TCloseAction::caHide;
        robot.Click(dialog->Box("ok"));
        EXPECT_TRUE(dialog->ModalEnded());
    });
    EXPECT_EQ(dialog->ShowModal(), mr::Ok);
    EXPECT_FALSE(dialog->Visible());
}

TEST_F(FormLifecycleTest, AFreedFormIsDeletedOnlyWhenTheCurrentEventHasFinished) {
    TBaseForm* form = nullptr;
    Application().CreateForm(form);
    form->Show();
    const size_t before = FormCount();
    size_t during = 0;
    // RunInput stands for one event. TBaseForm answers Close with caFree, but the form is still
    // counted inside the callback and is gone once RunInput returns.
    Application().RunInput([&] {
        form->Close();
        during = FormCount();
    });
    EXPECT_EQ(during, before);
    EXPECT_EQ(FormCount(), before - 1);
    EXPECT_EQ(Application().ActiveForm(), nullptr);
}

TEST_F(FormLifecycleTest, TheInputBoundaryDropsASilentAbortAndShowsAnyOtherErrorOnce) {
    Application().RunInput([] { throw EAbort(); });
    EXPECT_TRUE(robot.Messages().empty());
    Application().RunInput([] { throw EDatabaseError("Banco fora do ar."); });
    // An exception from outside the application's own classes is shown too, with its what() text.
    Application().RunInput([] { throw std::runtime_error("falha interna"); });
    ASSERT_EQ(robot.Messages().size(), 2u);
    EXPECT_EQ(robot.Messages()[0].text, "Banco fora do ar.");
    EXPECT_EQ(robot.Messages()[0].kind, TMsgKind::Error);
    EXPECT_EQ(robot.Messages()[1].text, "falha interna");
}

TEST_F(FormLifecycleTest, AModalFormWithNoScriptIsClosedAndReported) {
    TDialogForm* dialog = nullptr;
    Application().CreateForm(dialog);
    // With no OnModal script the robot cancels the form and records a failure, so a forgotten
    // script cannot leave the test waiting.
    EXPECT_EQ(dialog->ShowModal(), mr::Cancel);
    EXPECT_EQ(robot.Failures().size(), 1);
}

}  // namespace
