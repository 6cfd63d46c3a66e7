// The services the layer asks of the view: questions, the picker, the busy animation.
#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QMessageBox>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "ViewFixture.h"
#include "qt/BusyOverlay.h"
#include "services/Showavi.h"

namespace {

using ServicesTest = ViewFixture;

struct AnswerCase {
    const char* name;
    QString button;  // the button to click; empty closes the question unanswered
    // Positions count from 1 in the order the buttons are passed to Ask; 0 stands for no answer.
    int expected;
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

class AskTest : public ViewFixture, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(AskTest, ReturnsTheButtonsPosition) {
    const QString button = GetParam().button;
    bool openAfterEscape = false;
    view.SetDialogHook([button, &openAfterEscape](QDialog& dialog) {
        // The zero timer puts the click off until an event loop runs, so the hook returns first
        // and the answer reaches a question that is already waiting. With the dialog as context,
        // the callback is dropped if the dialog is destroyed before.
        QTimer::singleShot(0, &dialog, [&dialog, button, &openAfterEscape] {
            auto& box = static_cast<QMessageBox&>(dialog);
            // Texts are compared with their & marker, as they were passed to Ask. A match clicks
            // and leaves the lambda; without one, control goes on to the Escape key.
            for (QAbstractButton* b : box.buttons())
                if (b->text() == button) return b->click();
            QTest::keyClick(&box, Qt::Key_Escape);
            openAfterEscape = box.isVisible();
            // Closes a question that ignored Escape, so that Ask returns and the test fails on the
            // flag instead of hanging.
            if (openAfterEscape) box.done(0);
        });
    });
    EXPECT_EQ(view.Ask(QStringLiteral("Deseja excluir o dia não útil do operador?"),
                       TMsgDlgType::Confirmation, {QStringLiteral("&Sim"), QStringLiteral("&Não")}),
              GetParam().expected);
    EXPECT_FALSE(openAfterEscape);
}

INSTANTIATE_TEST_SUITE_P(Answers, AskTest,
                         ::testing::Values(AnswerCase{"First", QStringLiteral("&Sim"), 1},
                                           AnswerCase{"Second", QStringLiteral("&Não"), 2},
                                           AnswerCase{"ClosedWithEscape", QString(), 0}),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) {
                             return std::string(info.param.name);
                         });

struct PickCase {
    const char* name;
    // Keys sent to the picker, as a person types them; then Enter or Escape.
    QString filter;
    int downs;
    Qt::Key last;
    // An index into the full list of rows, not into the filtered one, or -1 for no pick. With
    // "lima" the rows 0 and 2 remain, one Down goes to the second of them, and the result is 2.
    int expected;
    // Typed with the list, not the filter, holding the focus.
    bool inList = false;
};

void PrintTo(const PickCase& c, std::ostream* os) {
    *os << c.name;
}

class PickTest : public ViewFixture, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PickTest, TheKeyboardFiltersAndPicks) {
    const PickCase& c = GetParam();
    const QList<QStringList> rows{{"000000000001", "Ana Lima"},
                                  {"000000000002", "Bruno Costa"},
                                  {"000000000012", "Carla Lima"},
                                  {"000000000013", "João da Conceição"}};
    view.SetDialogHook([&c](QDialog& dialog) {
        QTimer::singleShot(0, &dialog, [&dialog, &c] {
            QWidget* typed = dialog.focusWidget();
            ASSERT_NE(typed, nullptr);
            // The picker must open with the focus in its filter, so that a person can type at
            // once.
            EXPECT_EQ(typed->objectName(), "filter");
            if (c.inList) {
                // QTest sends the keys straight to the widget it is given, so the target has to
                // change along with the focus.
                typed = dialog.findChild<QTableView*>();
                typed->setFocus();
            }
            QTest::keyClicks(typed, c.filter);
            for (int i = 0; i < c.downs; ++i) QTest::keyClick(typed, Qt::Key_Down);
            QTest::keyClick(typed, c.last);
            // Ends a picker that the last key left open, since PickRow would otherwise keep
            // waiting; the rejection counts as no pick.
            if (dialog.isVisible()) dialog.done(QDialog::Rejected);
        });
    });
    EXPECT_EQ(view.PickRow(QStringLiteral("Operador"), {"Código", "Nome"}, rows), c.expected);
}

// "12" occurs only in the code ending in 0012, which is row 2. The unaccented capitals must find
// row 3, so the filter has to fold both case and accents.
INSTANTIATE_TEST_SUITE_P(
    Picker, PickTest,
    ::testing::Values(PickCase{"EnterPicksTheFirstRow", "", 0, Qt::Key_Return, 0},
                      PickCase{"DownMovesToTheNextRow", "", 1, Qt::Key_Return, 1},
                      PickCase{"ANameNarrowsTheList", "lima", 1, Qt::Key_Return, 2},
                      PickCase{"ACodeNarrowsTheList", "12", 0, Qt::Key_Enter, 2},
                      PickCase{"NothingMatchesPicksNone", "zzz", 0, Qt::Key_Return, -1},
                      PickCase{"AccentsAndCaseAside", "JOAO da conceicao", 0, Qt::Key_Return, 3},
                      PickCase{"TypingInTheListFindsAsItTypes", "costa", 0, Qt::Key_Return, 1,
                               true},
                      PickCase{"EscapePicksNone", "", 1, Qt::Key_Escape, -1}),
    [](const ::testing::TestParamInfo<PickCase>& info) { return std::string(info.param.name); });

TEST_F(ServicesTest, BusyAnimationShowsTheInnermostKind) {
    Showavi::ActiveShowAvi(nullptr, TShowAvi::Connecting);
    EXPECT_EQ(view.Busy().Text(), "Conectando...");
    Showavi::ActiveShowAvi(nullptr, TShowAvi::Fetching);
    EXPECT_EQ(view.Busy().Text(), "Buscando dados...");
    EXPECT_TRUE(view.Busy().isVisible());
    Showavi::DeactiveShowAvi();
    EXPECT_EQ(view.Busy().Text(), "Conectando...");
    Showavi::DeactiveShowAvi();
    // One call more than was started: the depth must stop at 0 and not go below, or the next
    // animation would start from a wrong count.
    Showavi::DeactiveShowAvi();
    EXPECT_FALSE(view.Busy().isVisible());
    EXPECT_EQ(view.Busy().Depth(), 0);
}

// A call that makes its lost connection again shows it in the running animation, which keeps its
// kind and depth.
TEST_F(ServicesTest, AReconnectShowsConnectingInTheRunningAnimation) {
    Showavi::ActiveShowAvi(nullptr, TShowAvi::SendingChanges);
    // Only the text changes for the time of the reconnect. The depth stays 1, so the single stop
    // further down still ends the animation.
    view.BusyConnecting(true);
    EXPECT_EQ(view.Busy().Text(), "Conectando...");
    EXPECT_EQ(view.Busy().Depth(), 1);
    view.BusyConnecting(false);
    EXPECT_EQ(view.Busy().Text(), "Enviando alterações...");
    Showavi::DeactiveShowAvi();
    // With nothing running, the reconnect must not bring up an overlay, as no stop call would
    // follow to take it down.
    view.BusyConnecting(true);
    EXPECT_FALSE(view.Busy().isVisible()) << "no animation of its own";
    view.BusyConnecting(false);
}

}  // namespace

namespace {

// What the busy animation shows now.
QImage BusyPicture(const TBusyOverlay& busy) {
    // QWidget::grab is not const, so the cast is needed to take a picture through a const
    // reference.
    return const_cast<TBusyOverlay&>(busy).grab().toImage();
}

// Waits as a blocked call does: a local loop that takes no user input.
void WaitAsACall(int milliseconds) {
    QEventLoop loop;
    // Timers and repaints still run in this loop, which is what lets an animation advance during
    // the wait.
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

TEST_F(ServicesTest, TheBusyAnimationMovesWhileACallWaits) {
    Showavi::ActiveShowAvi(nullptr, TShowAvi::Fetching);
    WaitAsACall(50);
    const QImage first = BusyPicture(view.Busy());
    // The second wait is much longer than the first, to give the animation time to reach another
    // frame before the pictures are compared.
    WaitAsACall(400);
    const QImage second = BusyPicture(view.Busy());
    Showavi::DeactiveShowAvi();
    // Rules out a failed grab, since a null first picture would also differ from a good second
    // one.
    EXPECT_FALSE(first.isNull());
    EXPECT_NE(first, second);
}
