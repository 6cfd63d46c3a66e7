// The host for every user (DesktopFixture.h): "Cadastramento Automático" by the keyboard alone
// with a visible focus on its radio buttons, the search list that ignores accents, dialogs that
// open beside the day they act on, whole message-box titles, the program's own icon, the help in
// the "Ajuda" menu, the status bar following the connection, and what a screen reader finds.
#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTextBrowser>

#include "DesktopFixture.h"
#include "qt/MessageBox.h"

namespace {

// Reads the style options a radio button paints with.
class TRadioStyle : public QRadioButton {
public:
    static QStyle::State StateOf(QRadioButton& radio) {
        QStyleOptionButton option;
        static_cast<TRadioStyle&>(radio).initStyleOption(&option);
        return option.state;
    }
};

QRadioButton* Radio(const char* name) {
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal->findChild<QRadioButton*>(QString::fromLatin1(name)) : nullptr;
}

bool ShowsFocus(const char* name) {
    QRadioButton* radio = Radio(name);
    if (!radio) return false;
    const QStyle::State state = TRadioStyle::StateOf(*radio);
    return state.testFlag(QStyle::State_HasFocus) &&
           state.testFlag(QStyle::State_KeyboardFocusChange);
}

QWidget* ModalFocus(const char* name) {
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* focused = QApplication::focusWidget();
    if (!modal || !focused) return nullptr;
    for (QWidget* w = focused; w && w != modal; w = w->parentWidget())
        if (w->objectName() == QLatin1String(name)) return w;
    return nullptr;
}

// Include a range and exclude part of it, keys only: Ctrl+Shift+A, the arrows on the radio
// buttons, Tab to the dates, Enter. The focused radio button shows the style's focus frame.
TEST_F(DesktopTest, AutomaticRegistrationByTheKeyboardAloneIncludesAndExcludesARange) {
    options.operador = kAna;
    options.open = true;
    bool focusShown = false, unfocusedPlain = false;
    QImage focusedLook, unfocusedLook;
    const auto dialog = [] {
        return TGuiSteps::ModalTitled(QStringLiteral("Cadastramento Automático"));
    };
    const auto open = [] { TGuiSteps::Key(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier); };
    EnterJanuary();
    steps.Then(
        "in January", [] { return Focused(QStringLiteral("dbc1")); }, open);
    steps.Then(
        "on Incluir", [&] { return dialog() && ModalFocus("rbtIncluir"); },
        [&] {
            focusShown = ShowsFocus("rbtIncluir");
            focusedLook = Radio("rbtIncluir")->grab().toImage();
            TGuiSteps::Key(Qt::Key_Tab);
        });
    steps.Then(
        "in the first date", [] { return ModalFocus("depInicial") != nullptr; },
        [&] {
            unfocusedPlain = !ShowsFocus("rbtIncluir");
            unfocusedLook = Radio("rbtIncluir")->grab().toImage();
            TGuiSteps::Type(QStringLiteral("11012027"));
            TGuiSteps::Key(Qt::Key_Tab);
            TGuiSteps::Type(QStringLiteral("13012027"));
            TGuiSteps::Key(Qt::Key_Tab);
            TGuiSteps::Type(QStringLiteral("Treinamento"));
            TGuiSteps::Key(Qt::Key_Return);
        });
    steps.Then(
        "included", [] { return NoModal() && Focused(QStringLiteral("dbc1")); }, open);
    steps.Then(
        "again on Incluir", [&] { return dialog() && ModalFocus("rbtIncluir"); },
        [] { TGuiSteps::Key(Qt::Key_Right); });
    steps.Then(
        "on Excluir", [] { return ModalFocus("rbtExcluir") && Radio("rbtExcluir")->isChecked(); },
        [] {
            TGuiSteps::Key(Qt::Key_Tab);
            TGuiSteps::Type(QStringLiteral("12012027"));
            TGuiSteps::Key(Qt::Key_Tab);
            TGuiSteps::Type(QStringLiteral("13012027"));
            TGuiSteps::Key(Qt::Key_Return);
        });
    steps.Then("excluded", NoModal, [] {});
    CloseHost();
    EXPECT_EQ(RunHost(), 0);
    EXPECT_TRUE(focusShown);
    EXPECT_TRUE(unfocusedPlain);
    EXPECT_NE(focusedLook, unfocusedLook) << "the focus frame shows";
    const QList<QVariantList> days = DaysOf(kAna);
    ASSERT_EQ(days.size(), 2);
    EXPECT_EQ(days[0][0].toString(), "2027-01-11");
    EXPECT_EQ(days[0][1].toString(), "Treinamento");
    EXPECT_EQ(days[1][0].toString(), "2027-01-17");
}

// F2 in the code field, "joao" typed: the list keeps "João da Silva", Enter picks him.
TEST_F(DesktopTest, TheSearchListFindsANameWithoutItsAccents) {
    options.operador = kAna;
    options.open = true;
    QString picked;
    steps.Then("screen open", ScreenReady, [] { TGuiSteps::Key(Qt::Key_F2); });
    steps.Then(
        "search list", [] { return TGuiSteps::ModalTitled(QStringLiteral("Operador")); },
        [] {
            TGuiSteps::Type(QStringLiteral("joao"));
            TGuiSteps::Key(Qt::Key_Return);
        });
    steps.Then("picked", NoModal, [&] {
        picked = qobject_cast<QLineEdit*>(Named(QStringLiteral("medCdOperador")))->text();
    });
    CloseHost();
    EXPECT_EQ(RunHost(), 0);
    EXPECT_EQ(picked, kJoao);
}

// A dialog's frame on the screen, the month it acts on, the screen's room; the dialog's width and
// the width its title needs.
struct TBeside {
    QRect dialog, month, room;
    int width = 0, widthForTitle = 0;
};

TBeside Measure(const QWidget& dialog, const QWidget& month) {
    return {dialog.frameGeometry(), QRect(month.mapToGlobal(QPoint(0, 0)), month.size()),
            dialog.screen()->availableGeometry(), dialog.width(),
            TMessageBox::WidthForTitle(dialog.windowTitle())};
}

void ExpectBeside(const TBeside& b, const char* what) {
    EXPECT_FALSE(b.dialog.intersects(b.month)) << what << " covers the month";
    EXPECT_TRUE(b.room.contains(b.dialog)) << what << " leaves the screen";
}

// On January's 17th: "Descrição" and the question of "Excluir" open beside January, inside the
// screen; the question's title is whole.
TEST_F(DesktopTest, TheDialogsOpenBesideTheMonthTheyActOn) {
    options.operador = kAna;
    options.open = true;
    TBeside description, question;
    EnterJanuary();
    Menu("Manutenção, Alterar", Qt::Key_M, Qt::Key_A,
         [] { return Focused(QStringLiteral("dbc1")); });
    steps.Then(
        "description", [] { return TGuiSteps::ModalTitled(QStringLiteral("Descrição")); },
        [&] {
            description = Measure(*QApplication::activeModalWidget(), *Named("dbc1"));
            TGuiSteps::Key(Qt::Key_Escape);
        });
    Menu("Manutenção, Excluir", Qt::Key_M, Qt::Key_E, NoModal);
    steps.Then(
        "question", [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
        [&] {
            question = Measure(*QApplication::activeModalWidget(), *Named("dbc1"));
            TGuiSteps::Key(Qt::Key_Escape);
        });
    steps.Then("closed", NoModal, [] {});
    CloseHost();
    EXPECT_EQ(RunHost(), 0);
    ExpectBeside(description, "Descrição");
    ExpectBeside(question, "the question");
    EXPECT_GE(question.width, question.widthForTitle);
}

// A start-up error's box is as wide as its whole title needs; the windows carry the program's
// own icon, not Qt's.
TEST_F(DesktopTest, MessageBoxesShowTheirWholeTitleAndWindowsTheProgramsIcon) {
    options.operador = QStringLiteral("77");
    TBeside box;
    QImage icon;
    steps.Then(
        "message box", [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
        [&] {
            QWidget* shown = QApplication::activeModalWidget();
            box.width = shown->width();
            box.widthForTitle = TMessageBox::WidthForTitle(shown->windowTitle());
            icon = shown->windowIcon().pixmap(32, 32).toImage();
            TGuiSteps::Key(Qt::Key_Return);
        });
    EXPECT_EQ(RunHost(), 1);
    EXPECT_GE(box.width, box.widthForTitle);
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(icon, THostWindow::Icon().pixmap(32, 32).toImage());
}

// "Ajuda" lists the screen's help, with its key, before "Sobre..."; choosing it shows the topic.
TEST_F(DesktopTest, TheHelpMenuListsTheScreensHelp) {
    options.operador = kAna;
    options.open = true;
    QStringList items;
    QString title;
    const auto popup = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };
    steps.Then("screen open", ScreenReady, [] { TGuiSteps::Key(Qt::Key_J, Qt::AltModifier); });
    steps.Then("Ajuda open", popup, [&] {
        for (QAction* action : popup()->actions())
            if (!action->isSeparator()) items << action->text() + (action->isEnabled() ? "" : " -");
        TGuiSteps::Key(Qt::Key_T);
    });
    const auto help = [] { return TGuiSteps::Window(QStringLiteral("helpWindow")); };
    steps.Then("help", help, [&] {
        title = help()->windowTitle();
        help()->close();
    });
    CloseHost();
    EXPECT_EQ(RunHost(), 0);
    EXPECT_EQ(items, QStringList({"Ajuda da &tela\tF1", "&Sobre..."}));
    EXPECT_EQ(title, "Ajuda - " + kScreen);
}

// The status bar says "Conectado" as soon as the screen is up, "Sem conexão" as soon as the server
// goes away, and "Conectado" again once a call has connected anew.
TEST_F(DesktopTest, TheStatusBarFollowsTheConnectionAsItChanges) {
    options.operador = kAna;
    options.open = true;
    QStringList seen;
    const auto StatusConnection = [] {
        return HostWindow()->findChild<QLabel*>(QStringLiteral("statusConexao"))->text();
    };
    steps.Then("screen open", ScreenReady, [&] {
        seen << StatusConnection();
        server.Stop();
    });
    steps.Then(
        "lost", [&] { return StatusConnection() == QStringLiteral("Sem conexão"); },
        [&] {
            seen << StatusConnection();
            server.Restart();
            TGuiSteps::Key(Qt::Key_Tab);
            TGuiSteps::Key(Qt::Key_Tab);
        });
    steps.Then(
        "again", [] { return NoModal() && Focused(QStringLiteral("dbc1")); },
        [&] { seen << StatusConnection(); });
    CloseHost();
    EXPECT_EQ(RunHost(), 0);
    EXPECT_EQ(seen, QStringList({"Conectado", "Sem conexão", "Conectado"}));
}

// ---- what a screen reader finds

struct TSpoken {
    QString name;
    QAccessible::Role role;
};

TSpoken Spoken(QWidget* widget) {
    QAccessibleInterface* face = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    if (!face) return {QStringLiteral("(nothing)"), QAccessible::NoRole};
    return {face->text(QAccessible::Name), face->role()};
}

enum class TRead { Widget, ItsLine };

struct TExpectedName {
    const char* control;
    const char* name;
    QAccessible::Role role;
    // What a screen reader reads as the focus arrives: the control's widget, or the line edit
    // inside it (a spin edit's).
    TRead read = TRead::Widget;
};

QWidget* Input(QWidget* window, const TExpectedName& e) {
    QWidget* widget =
        window ? window->findChild<QWidget*>(QString::fromLatin1(e.control)) : nullptr;
    return widget && e.read == TRead::ItsLine ? widget->findChild<QLineEdit*>() : widget;
}

// Every control a person reads or works has a name (its label's caption, or what it is for) and
// a role; a calendar's focused day is said as a date and whether it is a non-working day.
TEST_F(DesktopTest, AScreenReaderFindsEveryControlByItsNameAndRole) {
    options.operador = kAna;
    options.open = true;
    std::vector<std::pair<QString, TSpoken>> screen, dialog;
    QStringList nameless, days;
    const TExpectedName onScreen[] = {
        {"medCdOperador", "Operador", QAccessible::EditableText},
        {"btnOperador", "Pesquisar", QAccessible::Button},
        {"edtNmOperador", "Nome do operador", QAccessible::EditableText},
        {"spcAno", "Ano", QAccessible::EditableText, TRead::ItsLine},
        {"dbc1", "Janeiro", QAccessible::List},
        {"dbc12", "Dezembro", QAccessible::List},
        {"sbtIncluir", "Incluir", QAccessible::Button},
        {"sbtAtualizaAuto", "Cadastramento Automático", QAccessible::Button},
        {"dbtNome", "Descrição do dia", QAccessible::StaticText},
        {"lblOperador", "Operador", QAccessible::StaticText},
    };
    const TExpectedName inDialog[] = {
        {"rbtIncluir", "Incluir", QAccessible::RadioButton},
        {"rbtExcluir", "Excluir", QAccessible::RadioButton},
        {"depInicial", "Data Inicial", QAccessible::EditableText},
        {"depFinal", "Data Final", QAccessible::EditableText},
        {"edtDiaInicial", "Dia da semana da data inicial", QAccessible::EditableText},
        {"edtDescricao", "Descrição", QAccessible::EditableText},
        {"pgbProgresso", "Progresso", QAccessible::ProgressBar},
        {"sbtConfirma", "Confirmar", QAccessible::Button},
        {"grbOperacao", "Operação", QAccessible::Grouping},
    };
    // Any widget that takes input or shows a text, without a name, is a finding.
    const auto findNameless = [&nameless](QWidget& window) {
        for (QWidget* w : window.findChildren<QWidget*>()) {
            if (!w->isVisible() || w->window() != &window) continue;
            const bool works = qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w);
            const auto* label = qobject_cast<QLabel*>(w);
            if (!works && !(label && !label->text().isEmpty())) continue;
            if (Spoken(w).name.isEmpty())
                nameless << (w->objectName().isEmpty() ? w->parentWidget()->objectName()
                                                       : w->objectName());
        }
    };
    const auto dayNow = [] {
        QAccessibleInterface* month =
            QAccessible::queryAccessibleInterface(Named(QStringLiteral("dbc1")));
        QAccessibleInterface* day = month ? month->focusChild() : nullptr;
        return day ? day->text(QAccessible::Name) : QStringLiteral("(no focused day)");
    };
    EnterJanuary();
    steps.Then(
        "in January", [] { return Focused(QStringLiteral("dbc1")); },
        [&] {
            for (const TExpectedName& e : onScreen)
                screen.push_back({e.control, Spoken(Input(HostWindow(), e))});
            findNameless(*HostWindow());
            days << dayNow();
            TGuiSteps::Key(Qt::Key_Right);
        });
    steps.Then(
        "on the 18th", [&] { return dayNow() != days.first(); },
        [&] {
            days << dayNow();
            TGuiSteps::Key(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        });
    steps.Then(
        "dialog", [] { return TGuiSteps::ModalTitled(QStringLiteral("Cadastramento Automático")); },
        [&] {
            QWidget* modal = QApplication::activeModalWidget();
            for (const TExpectedName& e : inDialog)
                dialog.push_back({e.control, Spoken(Input(modal, e))});
            findNameless(*modal);
            TGuiSteps::Key(Qt::Key_Escape);
        });
    steps.Then("closed", NoModal, [] {});
    CloseHost();
    EXPECT_EQ(RunHost(), 0);
    const auto expect = [](const auto& table, const auto& found) {
        ASSERT_EQ(found.size(), std::size(table));
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].second.name, QString::fromUtf8(table[i].name)) << table[i].control;
            EXPECT_EQ(found[i].second.role, table[i].role) << table[i].control;
        }
    };
    expect(onScreen, screen);
    expect(inDialog, dialog);
    EXPECT_EQ(nameless, QStringList());
    EXPECT_EQ(days, QStringList({"domingo, 17 de janeiro de 2027, dia não útil",
                                 "segunda-feira, 18 de janeiro de 2027, dia útil"}));
}

}  // namespace
