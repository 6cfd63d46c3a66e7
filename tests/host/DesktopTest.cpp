// The host as a person meets it, in process with its real windows, the real package loaded from
// beside the executable and the real server on a loopback port: start-up errors, the sign-in, a
// keyboard-only journey that stores a day, Escape in each dialog and in the question box, the
// screen maximised and restored, and every form's texts within their controls.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

#include "GuiSteps.h"
#include "Host.h"
#include "HostOptions.h"
#include "HostSession.h"
#include "HostWindow.h"
#include "QtPrinters.h"
#include "TestServer.h"

namespace {

const QString kAna = QStringLiteral("000000000001");
const QString kBruno = QStringLiteral("000000000002");
const QString kCarla = QStringLiteral("000000000003");
const QString kScreen = QStringLiteral("Calendário de Dias não Úteis por Operador");

class DesktopTest : public ::testing::Test {
protected:
    DesktopTest() {
        server.AddOperator(kAna, QStringLiteral("Ana Lúcia"));
        server.AddOperator(kBruno, QStringLiteral("Bruno"), false);
        server.AddOperator(kCarla, QStringLiteral("Carla Souza"));
        server.AddDay(kAna, QDate(2020, 1, 17), QStringLiteral("Aniversário da cidade"));
        options.porta = server.Port();
        options.banco = "sqlite:" + server.DatabasePath();
    }

    // Runs the host with the steps; they must all be taken.
    int RunHost() { return RunHost(steps); }
    int RunHost(TGuiSteps& run) {
        THostSession session(options);
        THost host(session, options);
        run.Start();
        const int code = host.Run();
        EXPECT_TRUE(run.Failure().isEmpty()) << run.Failure().toStdString();
        EXPECT_TRUE(run.Done());
        return code;
    }

    static QWidget* HostWindow() { return TGuiSteps::Window(QStringLiteral("hostWindow")); }
    static QWidget* Named(const QString& name) {
        QWidget* window = HostWindow();
        return window ? window->findChild<QWidget*>(name) : nullptr;
    }
    // The screen is open and the focus in its code field.
    static bool ScreenReady() {
        auto* code = qobject_cast<QLineEdit*>(Named(QStringLiteral("medCdOperador")));
        return code && code->hasFocus() && !code->text().isEmpty();
    }
    static bool Focused(const QString& name) {
        QWidget* widget = Named(name);
        return widget && (widget->hasFocus() || widget->isAncestorOf(QApplication::focusWidget()));
    }
    static bool NoModal() {
        return !QApplication::activeModalWidget() && !QApplication::activePopupWidget();
    }
    void CloseHost() {
        steps.Then(
            "host closes", [] { return HostWindow() != nullptr; }, [] { HostWindow()->close(); });
    }
    // From the code field to January's calendar, as a person tabs there.
    void EnterJanuary() {
        steps.Then("screen open", ScreenReady, [] { TGuiSteps::Key(Qt::Key_Tab); });
        steps.Then(
            "in the year", [] { return Focused(QStringLiteral("spcAno")); },
            [] { TGuiSteps::Key(Qt::Key_Tab); });
    }
    // Opens a menu of the screen by its accelerator and chooses an item by its own.
    void Menu(const char* name, int menuKey, int itemKey, TGuiSteps::TCondition ready) {
        steps.Then(name, std::move(ready), [menuKey, itemKey] {
            TGuiSteps::Key(menuKey, Qt::AltModifier);
            TGuiSteps::Key(itemKey);
        });
    }
    QList<QVariantList> DaysOf(const QString& code) {
        return server.Query(
            "SELECT DTFERIOPER, DSFERIOPER FROM FERIOPER WHERE CDOPERADOR = ? ORDER BY DTFERIOPER",
            {code});
    }

    TTestServer server;
    THostOptions options;
    TGuiSteps steps;
};

TEST_F(DesktopTest, AStartUpErrorIsShownInAMessageBoxAsWell) {
    options.operador = QStringLiteral("77");
    QString shown;
    steps.Then(
        "message box", [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
        [&shown] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            shown = box->text();
            TGuiSteps::Key(Qt::Key_Return);
        });
    EXPECT_EQ(RunHost(), 1);
    EXPECT_TRUE(shown.startsWith("O operador 000000000077 não está cadastrado como ativo"))
        << shown.toStdString();
}

TEST_F(DesktopTest, WithoutAnOperatorTheSignInListsTheActiveOnesAndThePickIsTheSession) {
    QStringList listed;
    QString statusOperator;
    steps.Then(
        "sign-in", [] { return TGuiSteps::Window(QStringLiteral("signIn")); },
        [&listed] {
            auto* list = TGuiSteps::Window(QStringLiteral("signIn"))->findChild<QListWidget*>();
            for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
            TGuiSteps::Key(Qt::Key_Down);
            TGuiSteps::Key(Qt::Key_Return);
        });
    steps.Then(
        "status bar", [] { return HostWindow() != nullptr; },
        [&statusOperator] {
            statusOperator =
                HostWindow()->findChild<QLabel*>(QStringLiteral("statusOperador"))->text();
            HostWindow()->close();
        });
    EXPECT_EQ(RunHost(), 0);
    EXPECT_EQ(listed, QStringList({"000000000001 - Ana Lúcia", "000000000003 - Carla Souza"}));
    EXPECT_EQ(statusOperator, "Operador: 000000000003 - Carla Souza");
}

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
    steps.Then("dialog closed", NoModal, [] {});
    CloseHost();
    EXPECT_EQ(RunHost(), 0);
    const QList<QVariantList> days = DaysOf(kCarla);
    ASSERT_EQ(days.size(), 1);
    EXPECT_EQ(days[0][0].toString(), "2020-01-18");
    EXPECT_EQ(days[0][1].toString(), "Consulta médica");
}

// On Ana's marked 17 January: each dialog and the question box close on Escape and change
// nothing. The automatic registration comes last: its cancel resets the command bar.
TEST_F(DesktopTest, EscapeClosesEachDialogAndTheQuestionWithoutAChange) {
    options.operador = kAna;
    options.open = true;
    QStringList closed;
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
    ASSERT_EQ(days.size(), 1);
    EXPECT_EQ(days[0][1].toString(), "Aniversário da cidade");
}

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
    EXPECT_EQ(normal, QSize(148, 78));
    EXPECT_GT(maximised.width(), normal.width());
    EXPECT_GT(maximised.height(), normal.height());
    EXPECT_EQ(restored, normal);
}

// The year range is the screen's, 1990 to 2020, unless the example module that widens it is
// installed beside the package (it is not here).
TEST_F(DesktopTest, The2021YearIsRefusedWithTheScreensRange) {
    options.operador = kAna;
    options.open = true;
    QString shown;
    steps.Then("screen open", ScreenReady, [] { TGuiSteps::Key(Qt::Key_Tab); });
    steps.Then(
        "in the year", [] { return Focused(QStringLiteral("spcAno")); },
        [] {
            TGuiSteps::Type(QStringLiteral("2021"));
            TGuiSteps::Key(Qt::Key_Tab);
        });
    steps.Then(
        "message", [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
        [&shown] {
            shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())->text();
            TGuiSteps::Key(Qt::Key_Return);
        });
    steps.Then(
        "back in the year", [] { return NoModal() && Focused(QStringLiteral("spcAno")); }, [] {});
    CloseHost();
    EXPECT_EQ(RunHost(), 0);
    EXPECT_EQ(shown, "Ano deve estar entre 1990 e 2020.");
}

TEST_F(DesktopTest, F1AndTheHelpButtonShowTheScreensHelpTopic) {
    options.operador = kAna;
    options.open = true;
    QStringList titles;
    QString text;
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
TEST_F(DesktopTest, TheWindowOpensWithTheGeometryItClosedWith) {
    options.operador = kAna;
    QFile::remove(THostWindow::GeometryFile());
    QSize first, second;
    steps.Then(
        "first run", [] { return HostWindow() != nullptr; },
        [&first] {
            HostWindow()->resize(900, 640);
            first = HostWindow()->size();
            HostWindow()->close();
        });
    EXPECT_EQ(RunHost(), 0);
    TGuiSteps again;
    again.Then(
        "second run", [] { return HostWindow() != nullptr; },
        [&second] {
            second = HostWindow()->size();
            HostWindow()->close();
        });
    EXPECT_EQ(RunHost(again), 0);
    EXPECT_EQ(first, QSize(900, 640));
    EXPECT_EQ(second, first);
    EXPECT_TRUE(QFile::exists(THostWindow::GeometryFile()));
}

// ---- texts within their controls

struct TClipped {
    QString widget;
    QString text;
};

QString Describe(const std::vector<TClipped>& clipped) {
    QStringList lines;
    for (const TClipped& c : clipped) lines << c.widget + ": " + c.text;
    return lines.join('\n');
}

// The room a widget's text has, and the text: a label's contents (and the label within its
// parent), a line edit's text area, a button's face less its margins, a radio button's beside
// its indicator, a group box's title strip.
void CheckTexts(QWidget& window, std::vector<TClipped>& clipped) {
    const auto check = [&clipped](QWidget& w, const QString& text, int room, int height) {
        if (text.isEmpty() || !w.isVisible()) return;
        const QFontMetrics metrics(w.font());
        if (metrics.horizontalAdvance(text) > room || metrics.height() > height)
            clipped.push_back({w.objectName(), QStringLiteral("\"%1\" needs %2×%3, has %4×%5")
                                                   .arg(text)
                                                   .arg(metrics.horizontalAdvance(text))
                                                   .arg(metrics.height())
                                                   .arg(room)
                                                   .arg(height)});
    };
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->window() != &window || label->objectName().isEmpty()) continue;
        int room = label->contentsRect().width();
        if (QWidget* parent = label->parentWidget())
            room = qMin(room, parent->width() - label->x());
        check(*label, label->text(), room, label->contentsRect().height());
    }
    for (QLineEdit* edit : window.findChildren<QLineEdit*>()) {
        if (edit->window() != &window) continue;
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(
                                                  QStyle::PM_DefaultFrameWidth, &option, edit)
                                            : 0;
        const QRect area = edit->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                               .marginsRemoved(edit->textMargins());
        // A line edit keeps two pixels on each side of its text.
        check(*edit, edit->text(), area.width() - 4, area.height());
    }
    for (QToolButton* button : window.findChildren<QToolButton*>()) {
        if (button->window() != &window || button->toolButtonStyle() != Qt::ToolButtonTextOnly)
            continue;
        if (button->objectName().isEmpty()) continue;
        check(*button, button->text(), button->width() - 4, button->height() - 2);
    }
    for (QRadioButton* radio : window.findChildren<QRadioButton*>()) {
        if (radio->window() != &window) continue;
        QStyleOptionButton option;
        option.initFrom(radio);
        const int indicator =
            radio->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &option, radio) +
            radio->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &option, radio);
        check(*radio, radio->text(), radio->width() - indicator, radio->height());
    }
    for (QGroupBox* box : window.findChildren<QGroupBox*>()) {
        if (box->window() != &window) continue;
        check(*box, box->title(), box->width() - 16, box->height());
    }
}

TEST_F(DesktopTest, EveryFormShowsItsTextsWhole) {
    options.operador = kAna;
    options.open = true;
    std::vector<TClipped> clipped;
    QSize hostSize;
    QRect screenRoom;
    EnterJanuary();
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
    EXPECT_LE(hostSize.width(), screenRoom.width());
    EXPECT_LE(hostSize.height(), screenRoom.height());
}

}  // namespace
