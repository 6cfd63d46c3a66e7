// The host's GUI tests' common ground: the host run in process with its real windows, the real
// package beside the executable with the resource module shipped beside it (as scripts/run.sh
// and an installation run it) and the real server on a loopback port, a person's steps, and the
// things the steps look for. Today is a day of 2027, past the form's own last year.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QVariantList>

#include "GuiSteps.h"
#include "Host.h"
#include "HostOptions.h"
#include "HostSession.h"
#include "HostWindow.h"
#include "QtPrinters.h"
#include "TestServer.h"
#include "core/Clock.h"

inline const QString kAna = QStringLiteral("000000000001");
inline const QString kBruno = QStringLiteral("000000000002");
inline const QString kCarla = QStringLiteral("000000000003");
inline const QString kJoao = QStringLiteral("000000000004");
inline const QString kScreen = QStringLiteral("Calendário de Dias não Úteis por Operador");
inline const QDate kToday(2027, 1, 4);

class DesktopTest : public ::testing::Test {
protected:
    DesktopTest() {
        server.AddOperator(kAna, QStringLiteral("Ana Lúcia"));
        server.AddOperator(kBruno, QStringLiteral("Bruno"), false);
        server.AddOperator(kCarla, QStringLiteral("Carla Souza"));
        server.AddOperator(kJoao, QStringLiteral("João da Silva"));
        server.AddDay(kAna, QDate(2027, 1, 17), QStringLiteral("Aniversário da cidade"));
        options.porta = server.Port();
        options.banco = "sqlite:" + server.DatabasePath();
        Clock::SetToday(kToday);
    }
    ~DesktopTest() override { Clock::UseSystemClock(); }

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
    // Once the host's window is up: the status bar's operator, then the window closes.
    void ReadSessionOperatorAndClose(QString& shown) {
        steps.Then(
            "status bar", [] { return HostWindow() != nullptr; },
            [&shown] {
                shown = HostWindow()->findChild<QLabel*>(QStringLiteral("statusOperador"))->text();
                HostWindow()->close();
            });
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
