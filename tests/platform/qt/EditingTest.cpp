// Editing and clipboard keys in each kind of edit, sent as real Qt key and mouse events: the
// edits behave as desktop line edits while the layer sees each change once and keeps its rules.
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <functional>

#include "ViewFixture.h"

namespace {

// One row of the table: the test sets initial and clipboard, runs act on the Qt line, then
// compares text, clipboardAfter and transcript.
struct EditingCase {
    const char* name;
    // The edit, its text set from code, and the clipboard before the keys.
    std::function<TEdit&(TQtTestForm&)> edit;
    QString initial;
    QString clipboard;
    // Gets the Qt widget and not the layer's edit, so that the keys take the path of real input.
    std::function<void(ViewFixture&, QLineEdit&)> act;
    QString text;
    QString clipboardAfter;
    // The changes the layer announced after the text was set, in order.
    QStringList transcript;
};

// GoogleTest finds this by argument type and prints the row's name in a failure, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const EditingCase& c, std::ostream* os) {
    *os << c.name;
}

// The table is built before any form exists, so a row names its edit by a function that is given
// the form later. This edit holds 40 characters: of 45 pasted, the first 40 stay.
TEdit& Nome(TQtTestForm& f) {
    return *f.edtNome;
}
// The masked edit has twelve positions and takes digits only. Pasting "12.345.678/9012-34" drops
// the punctuation and then the last two of its fourteen digits, giving 123456789012.
TEdit& Codigo(TQtTestForm& f) {
    return *f.medCodigo;
}
// A paste here goes through the key press handler character by character: "20-1a9" gives six
// keypress entries, of which the "-" and the "a" are refused, and then a single change to 2019.
TEdit& Ano(TQtTestForm& f) {
    return *f.spcAno;
}
// The date edit takes a paste only in its own day/month/year pattern: "17/09/1999" goes in,
// "1999-09-17" leaves it as it was.
TEdit& Data(TQtTestForm& f) {
    return *f.depData;
}

// Sends a press and a release each time; three times Shift+Left from the end of "Ana Lúcia"
// selects "cia".
void Press(QLineEdit& line, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
           int times = 1) {
    for (int i = 0; i < times; ++i) QTest::keyClick(&line, key, modifiers);
}

class EditingTest : public ViewFixture, public ::testing::WithParamInterface<EditingCase> {};

TEST_P(EditingTest, EditsAsALineEditAndTheLayerSeesEachChangeOnce) {
    const EditingCase& c = GetParam();
    TEdit& edit = c.edit(*form);
    // Setting the text from code comes before the transcript is cleared, so that only changes made
    // by the row's keys are compared.
    edit.SetText(c.initial);
    edit.SetFocus();
    // Puts the caret after the last character, the starting point the rows count on: a paste into
    // "Ana " lands at its end and Shift+Left selects backwards.
    edit.SetSelStart(static_cast<int>(c.initial.size()));
    QGuiApplication::clipboard()->setText(c.clipboard);
    form->transcript.clear();
    Settle();
    QLineEdit& line = LineOf(edit);
    c.act(*this, line);
    Settle();
    // The layer and the Qt line each hold a text, and both are compared, since one could change
    // without the other.
    EXPECT_EQ(edit.Text(), c.text);
    EXPECT_EQ(line.text(), c.text);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), c.clipboardAfter);
    // The whole list is compared, so a change announced twice, or one more for a paste, fails the
    // row.
    EXPECT_EQ(form->transcript, c.transcript);
}

const EditingCase kEditingCases[] = {
    {"CtrlASelectsAllSoTypingReplaces",
     Nome,
     "Ana Lúcia",
     "",
     [](ViewFixture&, QLineEdit& l) {
         Press(l, Qt::Key_A, Qt::ControlModifier);
         QTest::keyClicks(&l, "x");
     },
     "x",
     "",
     {"change edtNome x"}},
    {"ShiftHomeSelectsToTheStartAndCtrlCCopies",
     Nome,
     "Ana Lúcia",
     "",
     [](ViewFixture&, QLineEdit& l) {
         Press(l, Qt::Key_Home, Qt::ShiftModifier);
         Press(l, Qt::Key_C, Qt::ControlModifier);
     },
     "Ana Lúcia",
     "Ana Lúcia",
     {}},
    {"ShiftLeftSelectsAndCtrlXCuts",
     Nome,
     "Ana Lúcia",
     "",
     [](ViewFixture&, QLineEdit& l) {
         Press(l, Qt::Key_Left, Qt::ShiftModifier, 3);
         Press(l, Qt::Key_X, Qt::ControlModifier);
     },
     "Ana Lú",
     "cia",
     {"change edtNome Ana Lú"}},
    {"ShiftRightAfterHomeAndShiftDeleteCuts",
     Nome,
     "Ana Lúcia",
     "",
     [](ViewFixture&, QLineEdit& l) {
         Press(l, Qt::Key_Home);
         // Four steps from the start take "Ana" and the space after it, so the cut leaves "Lúcia"
         // with no leading space.
         Press(l, Qt::Key_Right, Qt::ShiftModifier, 4);
         Press(l, Qt::Key_Delete, Qt::ShiftModifier);
     },
     "Lúcia",
     "Ana ",
     {"change edtNome Lúcia"}},
    {"CtrlShiftLeftSelectsAWordAndCtrlInsertCopies",
     Nome,
     "Ana Lúcia",
     "",
     [](ViewFixture&, QLineEdit& l) {
         // From the end, one word back selects "Lúcia" without the space before it.
         Press(l, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
         Press(l, Qt::Key_Insert, Qt::ControlModifier);
     },
     "Ana Lúcia",
     "Lúcia",
     {}},
    {"CtrlVPastesAtTheCaretInOneChange",
     Nome,
     "Ana ",
     "Lúcia Souza",
     [](ViewFixture&, QLineEdit& l) { Press(l, Qt::Key_V, Qt::ControlModifier); },
     "Ana Lúcia Souza",
     "Lúcia Souza",
     {"change edtNome Ana Lúcia Souza"}},
    {"ShiftInsertPastesOverTheSelection",
     Nome,
     "Ana Lúcia",
     "Bia",
     [](ViewFixture&, QLineEdit& l) {
         Press(l, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
         Press(l, Qt::Key_Insert, Qt::ShiftModifier);
     },
     "Ana Bia",
     "Bia",
     {"change edtNome Ana Bia"}},
    {"PasteIsCutToMaxLength",
     Nome,
     "",
     QString(45, QLatin1Char('a')),
     [](ViewFixture&, QLineEdit& l) { Press(l, Qt::Key_V, Qt::ControlModifier); },
     QString(40, QLatin1Char('a')),
     QString(45, QLatin1Char('a')),
     {"change edtNome " + QString(40, QLatin1Char('a'))}},
    {"PasteIntoTheMaskKeepsDigitsUpToItsPositions",
     Codigo,
     "",
     "12.345.678/9012-34",
     [](ViewFixture&, QLineEdit& l) { Press(l, Qt::Key_V, Qt::ControlModifier); },
     "123456789012",
     "12.345.678/9012-34",
     {"change medCodigo 123456789012"}},
    {"PasteIntoTheMaskWithNoDigitChangesNothing",
     Codigo,
     "12",
     "abc",
     [](ViewFixture&, QLineEdit& l) { Press(l, Qt::Key_V, Qt::ControlModifier); },
     "12",
     "abc",
     {}},
    {"PasteIntoTheYearRunsKeyPressForEachCharacter",
     Ano,
     "",
     "20-1a9",
     [](ViewFixture&, QLineEdit& l) { Press(l, Qt::Key_V, Qt::ControlModifier); },
     "2019",
     "20-1a9",
     {"keypress 2", "keypress 0", "keypress -", "keypress 1", "keypress a", "keypress 9",
      "change spcAno 2019"}},
    {"PasteIntoTheDateKeepsItsPattern",
     Data,
     "",
     "17/09/1999",
     [](ViewFixture&, QLineEdit& l) { Press(l, Qt::Key_V, Qt::ControlModifier); },
     "17/09/1999",
     "17/09/1999",
     {"change depData 17/09/1999"}},
    {"PasteOfNoDateIntoTheDateChangesNothing",
     Data,
     "",
     "1999-09-17",
     [](ViewFixture&, QLineEdit& l) { Press(l, Qt::Key_V, Qt::ControlModifier); },
     "",
     "1999-09-17",
     {}},
    {"AltWithALetterTypesNothing",
     Nome,
     "Ana",
     "",
     [](ViewFixture&, QLineEdit& l) {
         // The event carries the text "c" itself, so the edit has a letter to type and must leave
         // it out because of Alt.
         QTest::sendKeyEvent(QTest::Click, &l, Qt::Key_C, QStringLiteral("c"), Qt::AltModifier);
     },
     "Ana",
     "",
     {}},
    {"DraggingWithTheMouseSelects",
     Nome,
     "Ana Lúcia",
     "",
     [](ViewFixture&, QLineEdit& l) {
         // The drag runs from the left edge to the right edge at half height, which covers the
         // whole text; the copy at the end shows what was selected.
         const QPoint start(1, l.height() / 2);
         const QPoint end(l.width() - 2, l.height() / 2);
         QTest::mousePress(&l, Qt::LeftButton, Qt::NoModifier, start);
         // A move has no button of its own but must list the left one as held, or the line would
         // not take it as a drag.
         QMouseEvent move(QEvent::MouseMove, QPointF(end), l.mapToGlobal(QPointF(end)),
                          Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(&l, &move);
         QTest::mouseRelease(&l, Qt::LeftButton, Qt::NoModifier, end);
         Press(l, Qt::Key_C, Qt::ControlModifier);
     },
     "Ana Lúcia",
     "Ana Lúcia",
     {}},
};

INSTANTIATE_TEST_SUITE_P(Edits, EditingTest, ::testing::ValuesIn(kEditingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The context menu: Qt's own texts in Portuguese, each command through the layer.
TEST_F(ViewFixture, TheContextMenuOfAnEditCopiesAndPastesThroughTheLayer) {
    form->edtNome->SetText(QStringLiteral("Ana Lúcia"));
    form->edtNome->SetFocus();
    form->edtNome->SelectAll();
    // Emptied first, so that the text found there later can only have come from the menu's copy
    // command.
    QGuiApplication::clipboard()->clear();
    Settle();
    QLineEdit& line = LineOf(*form->edtNome);
    QStringList texts;
    // Call it before the right click: the open menu may keep that call in its own event loop, and
    // the zero timer then fires inside it. The wanted text must match exactly, with its "&".
    auto choose = [&texts](const QString& wanted) {
        QTimer::singleShot(0, [&texts, wanted] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // With no menu open nothing is triggered, and the expectations after the click fail.
            if (!menu) return;
            for (QAction* action : menu->actions()) {
                texts << action->text();
                if (action->text() == wanted) action->trigger();
            }
            // Triggering an action from code does not close the menu.
            menu->close();
        });
    };
    choose(QStringLiteral("&Copiar"));
    QTest::mouseClick(&line, Qt::RightButton);
    Settle();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Ana Lúcia");
    EXPECT_TRUE(texts.contains(QStringLiteral("Recor&tar"))) << texts.join('|').toStdString();
    // The paste goes to another edit, whose text can then only come from the clipboard filled by
    // the first menu.
    form->edtCodigo->SetFocus();
    Settle();
    form->transcript.clear();
    choose(QStringLiteral("C&olar"));
    QTest::mouseClick(&LineOf(*form->edtCodigo), Qt::RightButton);
    Settle();
    EXPECT_EQ(form->edtCodigo->Text(), "Ana Lúcia") << texts.join(QLatin1Char('|')).toStdString();
}

}  // namespace
