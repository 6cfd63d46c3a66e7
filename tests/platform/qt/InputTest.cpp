// Qt input on the widgets reaches the layer, and only through it.
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "QtTestDialog.h"
#include "ViewFixture.h"
#include "core/Application.h"

namespace {

// act makes the gesture and check looks at the result; the test lets events settle between the
// two. Both get the fixture, as the table is built before any form exists.
struct InputCase {
    const char* name;
    std::function<void(ViewFixture&)> act;
    std::function<void(ViewFixture&)> check;
};

void PrintTo(const InputCase& c, std::ostream* os) {
    *os << c.name;
}

class InputTest : public ViewFixture, public ::testing::WithParamInterface<InputCase> {};

// Each row runs on a fixture object of its own, so a row sets the focus it starts from and leaves
// nothing behind for the next.
const InputCase kInputCases[] = {
    {"TypingGoesIntoTheFocusedEdit",
     [](ViewFixture& v) {
         v.form->edtNome->SetFocus();
         v.TypeInto(v.LineOf(*v.form->edtNome), QStringLiteral("Ana Lú"));
     },
     [](ViewFixture& v) {
         EXPECT_EQ(v.form->edtNome->Text(), "Ana Lú");
         EXPECT_EQ(v.LineOf(*v.form->edtNome).text(), "Ana Lú");
     }},
    {"BackspaceEditsOnce",
     [](ViewFixture& v) {
         v.form->edtNome->SetFocus();
         // An edit made both by Qt and by the layer would show here: one Backspace turns "Ana"
         // into "An", two would leave "A".
         QTest::keyClicks(&v.LineOf(*v.form->edtNome), QStringLiteral("Ana"));
         QTest::keyClick(&v.LineOf(*v.form->edtNome), Qt::Key_Backspace);
     },
     [](ViewFixture& v) { EXPECT_EQ(v.form->edtNome->Text(), "An"); }},
    {"KeysGoToTheLayersFocusNotToTheWidgetHit",
     [](ViewFixture& v) {
         v.form->edtNome->SetFocus();
         // The keys are sent to one edit's widget while the layer's focus is on the other. The
         // text must follow the layer's focus, and the widget that was hit must stay empty.
         QTest::keyClicks(&v.LineOf(*v.form->edtCodigo), QStringLiteral("12"));
     },
     [](ViewFixture& v) {
         EXPECT_EQ(v.form->edtNome->Text(), "12");
         EXPECT_EQ(v.LineOf(*v.form->edtCodigo).text(), "");
     }},
    {"TabMovesTheLayersFocus",
     [](ViewFixture& v) {
         v.form->edtNome->SetFocus();
         QTest::keyClick(&v.LineOf(*v.form->edtNome), Qt::Key_Tab);
     },
     [](ViewFixture& v) {
         // Focus is kept by the layer and by Qt, and the two must agree after the Tab.
         EXPECT_TRUE(v.form->edtCodigo->Focused());
         EXPECT_EQ(QApplication::focusWidget(), &v.LineOf(*v.form->edtCodigo));
     }},
    {"BacktabMovesBack",
     [](ViewFixture& v) {
         v.form->edtCodigo->SetFocus();
         // Shift+Tab reaches Qt as the Backtab key with Shift held, so both are sent.
         QTest::keyClick(&v.LineOf(*v.form->edtCodigo), Qt::Key_Backtab, Qt::ShiftModifier);
     },
     [](ViewFixture& v) { EXPECT_TRUE(v.form->edtNome->Focused()); }},
    {"ButtonClickRunsOnClick",
     [](ViewFixture& v) { QTest::mouseClick(&v.WidgetOf(*v.form->sbtGravar), Qt::LeftButton); },
     [](ViewFixture& v) { EXPECT_EQ(v.form->transcript, QStringList({"gravar"})); }},
    {"DisabledButtonDoesNotClick",
     [](ViewFixture& v) {
         v.form->sbtGravar->SetEnabled(false);
         QTest::mouseClick(&v.WidgetOf(*v.form->sbtGravar), Qt::LeftButton);
     },
     [](ViewFixture& v) { EXPECT_TRUE(v.form->transcript.isEmpty()); }},
    {"MousePressFocusesAnEdit",
     [](ViewFixture& v) {
         // Focus starts on the other edit, so that the click has to move it.
         v.form->edtNome->SetFocus();
         QTest::mouseClick(&v.LineOf(*v.form->edtCodigo), Qt::LeftButton);
     },
     [](ViewFixture& v) { EXPECT_TRUE(v.form->edtCodigo->Focused()); }},
    {"MenuItemRunsItsOnClick",
     [](ViewFixture& v) { v.view.ActionOf(*v.form->mnuGravar)->trigger(); },
     [](ViewFixture& v) { EXPECT_EQ(v.form->transcript, QStringList({"gravar"})); }},
    {"SpinButtonFocusesAndSteps",
     [](ViewFixture& v) {
         // The buttons are found by type, in the order of the widget's children; the row needs the
         // one that steps up to come first.
         auto buttons = v.WidgetOf(*v.form->spcAno).findChildren<QToolButton*>();
         // ASSERT_EQ leaves only this lambda, so check still runs after a wrong count; it does
         // keep buttons[0] from being read on an empty list.
         ASSERT_EQ(buttons.size(), 2);
         QTest::mouseClick(buttons[0], Qt::LeftButton);
     },
     [](ViewFixture& v) {
         EXPECT_EQ(v.form->spcAno->Value(), 2001);
         EXPECT_TRUE(v.form->spcAno->Focused());
         EXPECT_EQ(v.LineOf(*v.form->spcAno).text(), "2001");
     }},
    {"ClickOnADayPicksIt",
     [](ViewFixture& v) {
         QTest::mouseClick(&v.WidgetOf(*v.form->dbcMes), Qt::LeftButton, {}, v.DayPoint(10));
     },
     [](ViewFixture& v) {
         EXPECT_EQ(v.form->dbcMes->Day(), 10);
         EXPECT_TRUE(v.form->dbcMes->Focused());
         // The full list is compared: one click on the day must be announced once.
         EXPECT_EQ(v.form->transcript, QStringList({"click 10"}));
     }},
    {"DoubleClickOnADay",
     [](ViewFixture& v) {
         QTest::mouseDClick(&v.WidgetOf(*v.form->dbcMes), Qt::LeftButton, {}, v.DayPoint(12));
     },
     [](ViewFixture& v) {
         // last() needs a list with something in it.
         ASSERT_FALSE(v.form->transcript.isEmpty());
         // A double click starts with an ordinary press and release, which may add entries of
         // their own, so only the last entry is compared.
         EXPECT_EQ(v.form->transcript.last(), "dblclick 12");
     }},
};

// Settle() lets pending events run first, so that check sees the final state of both the layer and
// the widgets.
TEST_P(InputTest, ReachesTheLayer) {
    GetParam().act(*this);
    Settle();
    GetParam().check(*this);
}

INSTANTIATE_TEST_SUITE_P(Gestures, InputTest, ::testing::ValuesIn(kInputCases),
                         [](const ::testing::TestParamInfo<InputCase>& info) {
                             return std::string(info.param.name);
                         });

using BoundaryTest = ViewFixture;

TEST_F(BoundaryTest, AnExceptionInAHandlerShowsOneErrorMessage) {
    int dialogs = 0;
    // The hook counts the dialogs and closes each from a zero timer, because a modal dialog holds
    // the thread until it is closed. With the dialog as the timer's context, the callback is
    // dropped if the dialog goes first.
    view.SetDialogHook([&dialogs](QDialog& dialog) {
        ++dialogs;
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.done(0); });
    });
    // Gives the form's save handler the text to fail with; the same text must come back as the
    // message shown.
    form->failure = QStringLiteral("Falha ao gravar.");
    QTest::mouseClick(&WidgetOf(*form->sbtGravar), Qt::LeftButton);
    EXPECT_EQ(dialogs, 1);
    // Stops the test here if nothing was shown, since the next lines read element 0.
    ASSERT_EQ(view.ShownMessages().size(), 1u);
    EXPECT_EQ(view.ShownMessages()[0].kind, TMsgKind::Error);
    EXPECT_EQ(view.ShownMessages()[0].text, "Falha ao gravar.");
}

TEST_F(BoundaryTest, AModalFormRunsAsADialogAndTheOthersTakeNoInput) {
    TQtTestDialog* dialog = nullptr;
    Application().CreateForm(dialog);
    bool wasDialog = false;
    // ShowModal() returns only once the dialog is closed, so the clicks are queued beforehand and
    // run inside its event loop.
    QTimer::singleShot(0, &window, [&] {
        wasDialog = qobject_cast<QDialog*>(view.FrameOf(*dialog)) != nullptr;
        // The form behind is clicked first, while the dialog is still open; the OK click then ends
        // it. Had the first click been taken, "gravar" would be in the transcript.
        QTest::mouseClick(&WidgetOf(*form->sbtGravar), Qt::LeftButton);
        QTest::mouseClick(&WidgetOf(*dialog->sbtOk), Qt::LeftButton);
    });
    EXPECT_EQ(dialog->ShowModal(), mr::Ok);
    EXPECT_TRUE(wasDialog);
    EXPECT_TRUE(form->transcript.isEmpty());
    // Once the dialog has closed, the form behind it must be active again.
    EXPECT_TRUE(form->Active());
}

TEST_F(BoundaryTest, APressInAnotherFormActivatesItFirst) {
    TQtTestDialog* other = nullptr;
    Application().CreateForm(other);
    other->Show();
    Settle();
    // Makes sure the new form did take over, or the check after the click would prove nothing.
    ASSERT_TRUE(other->Active());
    QTest::mouseClick(&LineOf(*form->edtCodigo), Qt::LeftButton);
    Settle();
    // One click has to do both: activate the form it lands in and focus the edit under it.
    EXPECT_TRUE(form->Active());
    EXPECT_TRUE(form->edtCodigo->Focused());
}

}  // namespace
