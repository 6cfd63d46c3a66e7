// Steps that set up the world around the screen and drive the package as the host does.
#include <QDate>

#include "PackageModule.h"
#include "ScenarioContext.h"
#include "ScenarioDatabase.h"
#include "ScenarioFailure.h"
#include "ScenarioServer.h"
#include "ScenarioSession.h"
#include "ScenarioStatement.h"
#include "ScenarioSteps.h"
#include "core/Application.h"
#include "core/Clock.h"
#include "core/Form.h"
#include "robot/Robot.h"

namespace {

QString Text(const TScenarioStatement& s, int i) {
    return s.args[i].toString();
}

void AddOperator(TScenarioContext& c, const TScenarioStatement& s) {
    c.Database().AddOperator(Text(s, 0), Text(s, 1), Text(s, 2) != QLatin1String("inactive"));
}

void AddDay(TScenarioContext& c, const TScenarioStatement& s) {
    c.Database().AddDay(Text(s, 0), s.args[1].toDate(), Text(s, 2));
}

void RunSql(TScenarioContext& c, const TScenarioStatement& s) {
    c.Database().Exec(Text(s, 0));
}

// "before call METHOD [N] sql "STATEMENT"" or "... server stop": at the Nth call of the method
// from here on, 1 unless given.
void BeforeCall(TScenarioContext& c, const TScenarioStatement& s) {
    const int nth = s.args[2].isValid() ? s.args[2].toInt() : 1;
    if (nth < 1)
        throw EScenarioFailure(QStringLiteral("a call number from 1 up"), s.args[2].toString());
    std::function<void()> action;
    if (Text(s, 3) == QLatin1String("sql")) {
        action = [&c, sql = Text(s, 4)] { c.Database().Exec(sql); };
    } else {
        if (Text(s, 4) != QLatin1String("stop"))
            throw EScenarioFailure(QStringLiteral("server stop"), "server " + Text(s, 4));
        action = [&c] { c.Server().Stop(); };
    }
    c.RunBeforeCall(Text(s, 1), nth, std::move(action), s.line);
}

// The code also goes to the server when the screen opens the module, as the host sends it.
void SetSession(TScenarioContext& c, const TScenarioStatement& s) {
    c.Session().SetOperator(Text(s, 0), Text(s, 1));
    c.Session().Connection().sessionOperator = Text(s, 0);
}

void SetToday(TScenarioContext&, const TScenarioStatement& s) {
    Clock::SetToday(s.args[0].toDate());
}

void ExitAfterCommit(TScenarioContext& c, const TScenarioStatement& s) {
    if (s.args.size() < 2 || s.args[1].isNull())
        throw EScenarioFailure(QStringLiteral("the number of the commit to exit after"),
                               QStringLiteral("none"));
    if (!c.Server().HasOption(QString::fromLatin1(TScenarioServer::kExitAfterCommitOption)))
        throw EScenarioSkipped(
            QStringLiteral("kov_appserver has no %1")
                .arg(QString::fromLatin1(TScenarioServer::kExitAfterCommitOption)));
    c.Server().RestartToExitAfterCommit(s.args[1].toInt());
}

void ControlServer(TScenarioContext& c, const TScenarioStatement& s) {
    const QString what = Text(s, 0);
    if (what == QLatin1String("stop"))
        c.Server().Stop();
    else if (what == QLatin1String("restart"))
        c.Server().Restart();
    else if (what == QLatin1String("exit-after-commit"))
        ExitAfterCommit(c, s);
    else
        c.Server().Start();
}

void SetReconnect(TScenarioContext& c, const TScenarioStatement& s) {
    c.Session().Connection().reconnect = Text(s, 0) == QLatin1String("on");
}

// The host calls the package's procedures from its own input boundary (a menu command), so an
// exception they raise is shown to the user, never lost.
void CallExport(TScenarioContext& c, const QString& name) {
    if (!c.Package().Find(name))
        throw EScenarioFailure("the package to export " + name, QStringLiteral("no such export"));
    Application().RunInput([&c, &name] { c.Package().Call(name); });
}

// Read before the world is built (ScenarioRunner.cpp): by the time it runs, the package is loaded
// with the forms it names.
void ChooseResources(TScenarioContext&, const TScenarioStatement&) {}

void Open(TScenarioContext& c, const TScenarioStatement&) {
    CallExport(c, QStringLiteral("IniProc"));
}

void Call(TScenarioContext& c, const TScenarioStatement& s) {
    CallExport(c, Text(s, 0));
}

void Close(TScenarioContext& c, const TScenarioStatement&) {
    TForm& screen = c.RequireScreen();
    c.Robot().Gesture(
        screen, [&screen] { screen.Close(); }, QStringLiteral("close the screen"));
}

}  // namespace

void AddWorldSteps(TScenarioStepTable& table) {
    table["operator"] = AddOperator;
    table["day"] = AddDay;
    table["sql"] = RunSql;
    table["before"] = BeforeCall;
    table["session"] = SetSession;
    table["today"] = SetToday;
    table["server"] = ControlServer;
    table["reconnect"] = SetReconnect;
    table["resources"] = ChooseResources;
    table["open"] = Open;
    table["call"] = Call;
    table["close"] = Close;
}
