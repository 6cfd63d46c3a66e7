// The host as a person meets it (DesktopFixture.h): start-up errors, the sign-in, a keyboard-only
// journey that stores a day, Escape in each dialog and in the question box, the menus, the screen
// maximised and restored, the current year, the help, the window's geometry kept, and every
// form's texts within their controls.
#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>

#include "DesktopFixture.h"
#include "TextRoom.h"

namespace {

// The fixture adds the codes 1 to 4, so 77 names nobody and the host ends with 1 instead of
// opening. The code comes back in the message padded to its twelve digits: 77 is shown as
// 000000000077.
TEST_F(DesktopTest, AStartUpErrorIsShownInAMessageBoxAsWell) {
    options.operador = QStringLiteral("77");
    QString shown;
    steps.Then(
        "message box", [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
        [&shown] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // The text is copied out before Return closes the box, because the expectations run
            // after RunHost, when the box may be gone.
            shown = box->text();
            TGuiSteps::Key(Qt::Key_Return);
        });
    EXPECT_EQ(RunHost(), 1);
    EXPECT_TRUE(shown.startsWith("O operador 000000000077 não está cadastrado como ativo"))
        << shown.toStdString();
}

// The rows the sign-in's list shows now, as "code - name".
QStringList SignInRows() {
    // Callers run this inside a step whose condition has already found the sign-in window, as
    // neither the window nor its table is checked for null here. The rows are counted in the model
    // the view shows, so a filter shows up here when it takes rows out of that model; rows merely
    // hidden in the view would still be listed.
    QStringList rows;
    auto* table = TGuiSteps::Window(QStringLiteral("signIn"))->findChild<QTableView*>();
    for (int r = 0; r < table->model()->rowCount(); ++r)
        rows << table->model()->index(r, 0).data().toString() + " - " +
                    table->model()->index(r, 1).data().toString();
    return rows;
}

// With options.operador left empty the host asks who is there. Bruno, code 2, is added by the
// fixture with false as his last argument, and so the list goes from 1 to 3.
TEST_F(DesktopTest, WithoutAnOperatorTheSignInListsTheActiveOnesAndThePickIsTheSession) {
    QStringList listed;
    QString statusOperator;
    steps.Then(
        "sign-in", [] { return TGuiSteps::Window(QStringLiteral("signIn")); },
        [&listed] {
            listed = SignInRows();
            // One Down from Ana's row reaches Carla's, the second of the list. Picking a row other
            // than the first shows that the choice itself reaches the session.
            TGuiSteps::Key(Qt::Key_Down);
            TGuiSteps::Key(Qt::Key_Return);
        });
    // This only queues a step that fills statusOperator later, so it has to come before RunHost,
    // and the string must outlive the run.
    ReadSessionOperatorAndClose(statusOperator);
    EXPECT_EQ(RunHost(), 0);
    EXPECT_EQ(listed, QStringList({"000000000001 - Ana Lúcia", "000000000003 - Carla Souza",
                                   "000000000004 - João da Silva"}));
    EXPECT_EQ(statusOperator, "Operador: 000000000003 - Carla Souza");
}

// Typing filters the sign-in's list, accents and case aside, and from the list itself too; Enter
// takes the one row left.
TEST_F(DesktopTest, TheSignInFindsANameAsItIsTyped) {
    QStringList filtered, fromTheList;
    QString statusOperator;
    steps.Then(
        "sign-in", [] { return TGuiSteps::Window(QStringLiteral("signIn")); },
        [&] {
            // "LUCIA" differs from "Lúcia" in both case and accent, so one word tries both. The
            // rows are read in the same step, which means the filter has to act as the keys
            // arrive.
            TGuiSteps::Type(QStringLiteral("LUCIA"));
            filtered = SignInRows();
            auto* filter = TGuiSteps::Window(QStringLiteral("signIn"))->findChild<QLineEdit*>();
            // The second search starts from an empty filter, with the focus on the table; the next
            // step waits for that focus before it types, so that "souza" really goes to the list.
            filter->clear();
            TGuiSteps::Window(QStringLiteral("signIn"))->findChild<QTableView*>()->setFocus();
        });
    steps.Then(
        "list focused",
        [] { return qobject_cast<QTableView*>(QApplication::focusWidget()) != nullptr; },
        [&] {
            TGuiSteps::Type(QStringLiteral("souza"));
            fromTheList = SignInRows();
            TGuiSteps::Key(Qt::Key_Return);
        });
    ReadSessionOperatorAndClose(statusOperator);
    EXPECT_EQ(RunHost(), 0);
    EXPECT_EQ(filtered, QStringList({"000000000001 - Ana Lúcia"}));
    EXPECT_EQ(fromTheList, QStringList({"000000000003 - Carla Souza"}));
    EXPECT_EQ(statusOperator, "Operador: 000000000003 - Carla Souza");
}

// Escape in the sign-in gives exit code 1, as a start-up error does, where a normal close gives 0.
// No CloseHost is queued: it waits for a host window, which does not come here, and RunHost
// demands that every step be taken.
TEST_F(DesktopTest, CancellingTheSignInEndsTheHost) {
    steps.Then(
        "sign-in", [] { return TGuiSteps::Window(QStringLiteral("signIn")); },
        [] { TGuiSteps::Key(Qt::Key_Escape); });
    EXPECT_EQ(RunHost(), 1);
    EXPECT_EQ(HostWindow(), nullptr);
}

// Picks Carla in the search list (F2), tabs into January, moves to the 18th, opens the
// description dialog from the menu, types the description and confirms with Enter.
TEST_F(DesktopTest, AKeyboardOnlyJourneyStoresADayOnTheServer) {
    // The screen opens on Ana, and the day must end up under Carla: a pick that changed the field
    // alone would leave Carla without a day in the query at the end.
    options.operador = kAna;
    options.open = true;
    steps.Then("screen open", ScreenReady, [] { TGuiSteps::Key(Qt::Key_F2); });
    steps.Then(
        "search list", [] { return TGuiSteps::ModalTitled(QStringLiteral("Operador")); },
        [] {
            TGuiSteps::Type(QStringLiteral("carla"));
            TGuiSteps::Key(Qt::Key_Return);
        });
    steps.Then(
        "Carla picked",
        [] {
            // Both are awaited, the list gone and the code written, since a Tab sent earlier could
            // go to the list or leave the field with Ana's code still in it.
            auto* code = qobject_cast<QLineEdit*>(Named(QStringLiteral("medCdOperador")));
            return NoModal() && code && code->text() == kCarla;
        },
        [] { TGuiSteps::Key(Qt::Key_Tab); });
    steps.Then(
        "in the year", [] { return Focused(QStringLiteral("spcAno")); },
        [] { TGuiSteps::Key(Qt::Key_Tab); });
    steps.Then(
        "in January", [] { return Focused(QStringLiteral("dbc1")); },
        [] { TGuiSteps::Key(Qt::Key_Right); });
    Menu("Manutenção, Incluir", Qt::Key_M, Qt::Key_I,
         [] { return Focused(QStringLiteral("dbc1")); });
    steps.Then(
        "description dialog", [] { return TGuiSteps::ModalTitled(QStringLiteral("Descrição")); },
        [] {
            TGuiSteps::Type(QStringLiteral("Consulta médica"));
            TGuiSteps::Key(Qt::Key_Return);
        });
    // This empty step holds the queue until the dialog has gone. CloseHost waits just for the
    // host's window to exist, which is already true while a dialog is open over it.
    steps.Then("dialog closed", NoModal, [] {});
    CloseHost();
    EXPECT_EQ(RunHost(), 0);
    // The day is read from the server's database after the host has ended, so it proves what was
    // stored and not what the screen showed. The size is asserted first because the lines after it
    // index the first row.
    const QList<QVariantList> days = DaysOf(kCarla);
    ASSERT_EQ(days.size(), 1);
    EXPECT_EQ(days[0][0].toString(), "2027-01-18");
    EXPECT_EQ(days[0][1].toString(), "Consulta médica");
}

// On Ana's marked 17 January: each dialog and the question box close on Escape and change
// nothing. The automatic registration comes last: its cancel resets the command bar.
TEST_F(DesktopTest, EscapeClosesEachDialogAndTheQuestionWithoutAChange) {
    options.operador = kAna;
    options.open = true;
    QStringList closed;
    // Builds the action for one dialog: note its name, then press Escape. The title is captured by
    // value because the call that makes the action returns long before the step runs; the list is
    // captured by reference and lives in the test.
    const auto escape = [&closed](const QString& title) {
        return [&closed, title] {
            closed << title;
            TGuiSteps::Key(Qt::Key_Escape);
        };
    };
    EnterJanuary();
    Menu("Manutenção, Alterar", Qt::Key_M, Qt::Key_A,
         [] { return Focused(QStringLiteral("dbc1")); });
    steps.Then(
        "description", [] { return TGuiSteps::ModalTitled(QStringLiteral("Descrição")); },
        escape(QStringLiteral("Descrição")));
    // NoModal as the condition waits for the description dialog to be gone; otherwise Alt+M would
    // go to the dialog instead of the screen's menu bar.
    Menu("Manutenção, Excluir", Qt::Key_M, Qt::Key_E, NoModal);
    steps.Then(
        "question", [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
        escape(QStringLiteral("pergunta")));
    steps.Then("question closed", NoModal,
               [] { TGuiSteps::Key(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier); });
    steps.Then(
        "automatic registration",
        [] { return TGuiSteps::ModalTitled(QStringLiteral("Cadastramento Automático")); },
        escape(QStringLiteral("Cadastramento Automático")));
    steps.Then("all closed", NoModal, [] {});
    CloseHost();
    EXPECT_EQ(RunHost(), 0);
    EXPECT_EQ(closed, QStringList({"Descrição", "pergunta", "Cadastramento Automático"}));
    const QList<QVariantList> days = DaysOf(kAna);
    // One row with its old text shows both halves: Escape in the description dialog did not
    // rewrite the day, and Escape in the question did not delete it.
    ASSERT_EQ(days.size(), 1);
    EXPECT_EQ(days[0][1].toString(), "Aniversário da cidade");
}

// Counts exact matches of opaque 128, 0, 128, so pixels blended at an edge or tinted by a
// selection do not count. The image is in device pixels: at scale 2 the same mark covers about
// four times as many.
int PurplePixels(QWidget& widget) {
    const QImage image = widget.grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(128, 0, 128)) ++count;
    return count;
}

// In January, on Ana's marked 17th, which has the focus and the selection: the mark stays
// purple; the screen's menus open by their accelerators, Left and Right move between them, and
// none of it moves the screen's day or focus.
TEST_F(DesktopTest, TheMenusTakeTheirKeysAndTheFocusedMarkStaysVisible) {
    options.operador = kAna;
    options.open = true;
    int purple = 0;
    QStringList menus;
    const auto popup = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };
    EnterJanuary();
    steps.Then(
        "in January", [] { return Focused(QStringLiteral("dbc1")); },
        [&] {
            // Measured before a menu opens, while the calendar still has the focus, as that is the
            // state in which the mark could be painted over.
            purple = PurplePixels(*Named(QStringLiteral("dbc1")));
            TGuiSteps::Key(Qt::Key_O, Qt::AltModifier);
        });
    steps.Then("Operação open", popup, [&] {
        menus << popup()->title();
        TGuiSteps::Key(Qt::Key_Right);
    });
    steps.Then(
        "Manutenção open", [&] { return popup() && popup()->title() != menus.last(); },
        [&] {
            menus << popup()->title();
            TGuiSteps::Key(Qt::Key_Left);
        });
    steps.Then(
        "Operação again", [&] { return popup() && popup()->title() == menus.first(); },
        [&] {
            menus << popup()->title();
            // The first Escape closes the popup and the second leaves the menu bar, so that the
            // keys go to the calendar again; the next step waits for that focus.
            TGuiSteps::Key(Qt::Key_Escape);
            TGuiSteps::Key(Qt::Key_Escape);
        });
    // The day stays the 17th: the description of Ana's day still shows.
    QString description;
    steps.Then(
        "menus closed", [&] { return NoModal() && Focused(QStringLiteral("dbc1")); },
        [&] { description = qobject_cast<QLabel*>(Named(QStringLiteral("dbtNome")))->text(); });
    CloseHost();
    EXPECT_EQ(RunHost(), 0);
    EXPECT_GT(purple, 20);
    // The titles keep their ampersands, which mark the accelerators. The first menu appears twice
    // because Right goes to its neighbour and Left comes back.
    EXPECT_EQ(menus, QStringList({"&Operação", "&Manutenção", "&Operação"}));
    EXPECT_EQ(description, "Aniversário da cidade");
}

TEST_F(DesktopTest, TheScreenMaximisedSpreadsItsCalendarsAndRestoredGoesBack) {
    options.operador = kAna;
    options.open = true;
    QSize normal, maximised, restored;
    QMdiSubWindow* sub = nullptr;
    steps.Then("screen open", ScreenReady, [&] {
        sub = HostWindow()->findChild<QMdiArea*>()->subWindowList().value(0);
        // The calendar's size is noted before anything is resized, as the later conditions compare
        // with it. The host is then enlarged so that the maximised screen has room to grow into.
        normal = Named(QStringLiteral("dbc1"))->size();
        HostWindow()->resize(1200, 900);
        sub->showMaximized();
    });
    steps.Then(
        "maximised", [&] { return sub->isMaximized() && Named("dbc1")->width() > normal.width(); },
        [&] {
            maximised = Named(QStringLiteral("dbc1"))->size();
            sub->showNormal();
        });
    steps.Then(
        "restored", [&] { return !sub->isMaximized() && Named("dbc1")->size() == normal; },
        [&] { restored = Named(QStringLiteral("dbc1"))->size(); });
    CloseHost();
    EXPECT_EQ(RunHost(), 0);
    // Pins the designed size itself; the comparisons below would also hold for a calendar that
    // opened at some other size.
    EXPECT_EQ(normal, QSize(148, 78));
    EXPECT_GT(maximised.width(), normal.width());
    EXPECT_GT(maximised.height(), normal.height());
    EXPECT_EQ(restored, normal);
}

// The resource module shipped beside the package widens the year to 2099: the screen opens on
// the current year, and a year past 2099 is refused with the module's message. (The package's own
// form keeps 1990 to 2020: tests/scenarios/screen_header_year.scenario.)
TEST_F(DesktopTest, TheCurrentYearOpensAndAYearPast2099IsRefused) {
    options.operador = kAna;
    options.open = true;
    QString shown, opened;
    steps.Then("screen open", ScreenReady, [] { TGuiSteps::Key(Qt::Key_Tab); });
    steps.Then(
        "in the year", [] { return Focused(QStringLiteral("spcAno")); },
        [&opened] {
            // The year is read from the line edit inside the spin edit. It is 2027 because the
            // fixture sets the clock to 4 January 2027, whatever the real date is.
            opened = Named(QStringLiteral("spcAno"))->findChild<QLineEdit*>()->text();
            // 2100 is the first year past the limit. Tab then leaves the field, and the message
            // comes up in answer.
            TGuiSteps::Type(QStringLiteral("2100"));
            TGuiSteps::Key(Qt::Key_Tab);
        });
    steps.Then(
        "message", [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
        [&shown] {
            shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())->text();
            TGuiSteps::Key(Qt::Key_Return);
        });
    // After the message the focus must be in the year again, not on the next control, so the
    // person can correct it.
    steps.Then(
        "back in the year", [] { return NoModal() && Focused(QStringLiteral("spcAno")); }, [] {});
    CloseHost();
    EXPECT_EQ(RunHost(), 0);
    EXPECT_EQ(opened, "2027");
    EXPECT_EQ(shown, "Ano deve estar entre 1990 e 2099.");
}

TEST_F(DesktopTest, F1AndTheHelpButtonShowTheScreensHelpTopic) {
    options.operador = kAna;
    options.open = true;
    QStringList titles;
    QString text;
    // Serves both as a condition, where null means no help window yet, and as the way to reach the
    // window inside an action.
    const auto help = [] { return TGuiSteps::Window(QStringLiteral("helpWindow")); };
    steps.Then("screen open", ScreenReady, [] { TGuiSteps::Key(Qt::Key_F1); });
    steps.Then("help from F1", help, [&] {
        titles << help()->windowTitle();
        text = help()->findChild<QTextBrowser*>()->toPlainText();
        TGuiSteps::Key(Qt::Key_Escape);
    });
    steps.Then(
        "help closed", [&] { return !help(); },
        [] { QTest::mouseClick(Named(QStringLiteral("sbtAjuda")), Qt::LeftButton); });
    steps.Then("help from the button", help, [&] {
        titles << help()->windowTitle();
        help()->close();
    });
    CloseHost();
    EXPECT_EQ(RunHost(), 0);
    const QString title = QStringLiteral("Ajuda - Calendário de Dias não Úteis por Operador");
    EXPECT_EQ(titles, QStringList({title, title}));
    for (const char* part : {"Cadastramento Automático", "Incluir", "Excluir", "F2", "Ano"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
}

// The geometry goes to a file of its own when the window closes and comes back at the next start.
// The size fits the screen at scale 2 too (800 × 500 there), where a larger one opens maximised.
TEST_F(DesktopTest, TheWindowOpensWithTheGeometryItClosedWith) {
    options.operador = kAna;
    // A file left by an earlier run would give the first window a geometry of its own, so the test
    // starts without one.
    QFile::remove(THostWindow::GeometryFile());
    QSize first, second;
    steps.Then(
        "first run", [] { return HostWindow() != nullptr; },
        [&first] {
            HostWindow()->resize(700, 440);
            // The size is read back rather than assumed: the window may be held to other limits,
            // and the comparison with 700 × 440 below tells that apart from a size that was not
            // restored.
            first = HostWindow()->size();
            HostWindow()->close();
        });
    EXPECT_EQ(RunHost(), 0);
    // The fixture's steps are used up by the first run, so the second gets a queue of its own.
    // RunHost builds a new session and host each time, which leaves the file to carry the size
    // from one to the other.
    TGuiSteps again;
    again.Then(
        "second run", [] { return HostWindow() != nullptr; },
        [&second] {
            second = HostWindow()->size();
            HostWindow()->close();
        });
    EXPECT_EQ(RunHost(again), 0);
    EXPECT_EQ(first, QSize(700, 440));
    EXPECT_EQ(second, first);
    EXPECT_TRUE(QFile::exists(THostWindow::GeometryFile()));
}

TEST_F(DesktopTest, EveryFormShowsItsTextsWhole) {
    options.operador = kAna;
    options.open = true;
    std::vector<TClipped> clipped;
    QSize hostSize;
    QRect screenRoom;
    EnterJanuary();
    // The condition does the measuring, because Menu's action is fixed to its two keys and a check
    // after them would find the menu open. Until January has the focus it returns before recording
    // anything, so the host's texts are checked once the screen has settled.
    Menu("Manutenção, Alterar", Qt::Key_M, Qt::Key_A, [&] {
        if (!Focused(QStringLiteral("dbc1"))) return false;
        hostSize = HostWindow()->frameGeometry().size();
        screenRoom = HostWindow()->screen()->availableGeometry();
        CheckTexts(*HostWindow(), clipped);
        return true;
    });
    steps.Then(
        "description", [] { return TGuiSteps::ModalTitled(QStringLiteral("Descrição")); },
        [&] {
            // The findings of the host and of both dialogs gather in one list, and the failure
            // message describes them together.
            CheckTexts(*QApplication::activeModalWidget(), clipped);
            TGuiSteps::Key(Qt::Key_Escape);
        });
    steps.Then("description closed", NoModal,
               [] { TGuiSteps::Key(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier); });
    steps.Then(
        "automatic registration",
        [] { return TGuiSteps::ModalTitled(QStringLiteral("Cadastramento Automático")); },
        [&] {
            CheckTexts(*QApplication::activeModalWidget(), clipped);
            TGuiSteps::Key(Qt::Key_Escape);
        });
    steps.Then("all closed", NoModal, [] {});
    CloseHost();
    EXPECT_EQ(RunHost(), 0);
    EXPECT_TRUE(clipped.empty()) << Describe(clipped).toStdString();
    // The host is measured with its frame, against the room the desktop leaves for windows, so its
    // title bar and borders have to fit as well.
    EXPECT_LE(hostSize.width(), screenRoom.width());
    EXPECT_LE(hostSize.height(), screenRoom.height());
}

}  // namespace
