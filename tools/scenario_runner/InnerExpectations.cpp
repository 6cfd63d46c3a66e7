// Expectations on what lies behind the screen: the package's module variables, the remote calls,
// busy animations and cache refreshes since the marker, the rows stored and their history, and the
// forms alive.
#include <QStringList>

#include "ScenarioContext.h"
#include "ScenarioDatabase.h"
#include "ScenarioSession.h"
#include "ScenarioStatement.h"
#include "ScenarioSteps.h"
#include "ScenarioText.h"
#include "core/Application.h"
#include "core/Form.h"
#include "robot/Robot.h"

namespace {

QStringList Words(const QVariant& list) {
    QStringList words;
    for (const QVariant& v : list.toList()) words << v.toString();
    return words;
}

void CompareLists(const QString& what, const QStringList& expected, const QStringList& saw) {
    if (expected != saw) throw EScenarioFailure(what + ' ' + WordList(expected), WordList(saw));
}

// Booleans are read as bool variables, numbers as int variables: the types the package exports.
void ExpectFlag(TScenarioContext& c, const TScenarioStatement& s) {
    const QString name = s.args[0].toString();
    const QVariant& expected = s.args[1];
    const bool isBool = expected.typeId() == QMetaType::Bool;
    const QString saw =
        isBool ? (c.Export<bool>(name) ? QStringLiteral("true") : QStringLiteral("false"))
               : QString::number(c.Export<int>(name));
    const QString wanted =
        isBool ? (expected.toBool() ? QStringLiteral("true") : QStringLiteral("false"))
               : expected.toString();
    if (saw != wanted) throw EScenarioFailure(name + ' ' + wanted, saw);
}

void ExpectCalls(TScenarioContext& c, const TScenarioStatement& s) {
    CompareLists(QStringLiteral("calls"), Words(s.args[0]), c.Calls().mid(c.Marker().calls));
}

void ExpectBusy(TScenarioContext& c, const TScenarioStatement& s) {
    QStringList kinds;
    const auto& all = c.Robot().BusyKinds();
    for (size_t i = c.Marker().busy; i < all.size(); ++i) kinds << QString::number(all[i]);
    CompareLists(QStringLiteral("busy"), Words(s.args[0]), kinds);
}

// A connection made again within a call, under the running animation.
void ExpectReconnects(TScenarioContext& c, const TScenarioStatement& s) {
    const int seen = c.Robot().Reconnects() - c.Marker().reconnects;
    if (seen != s.args[0].toInt())
        throw EScenarioFailure(QStringLiteral("%1 reconnect(s)").arg(s.args[0].toInt()),
                               QString::number(seen));
}

// Each refresh is written as its table list joined by commas ("FERIOPER", "FERIOPER,OPERADOR").
void ExpectRefreshes(TScenarioContext& c, const TScenarioStatement& s) {
    QStringList refreshes;
    const auto& all = c.Session().Refreshes();
    for (size_t i = c.Marker().refreshes; i < all.size(); ++i) refreshes << all[i].join(',');
    CompareLists(QStringLiteral("refreshes"), Words(s.args[0]), refreshes);
}

void ExpectRows(TScenarioContext& c, const TScenarioStatement& s) {
    const QString code = s.args[0].toString();
    const bool all = code == QLatin1String("all");
    const QStringList rows = all ? c.Database().AllDays() : c.Database().DaysOf(code);
    const QStringList expected = Words(s.args[1]);
    if (rows != expected)
        throw EScenarioFailure(
            QStringLiteral("rows of %1 %2")
                .arg(all ? QStringLiteral("every operator") : code, QuotedList(expected)),
            QuotedList(rows));
}

void ExpectHistory(TScenarioContext& c, const TScenarioStatement& s) {
    const QString code = s.args[0].toString();
    const QStringList rows = c.Database().HistoryOf(code);
    const QStringList expected = Words(s.args[1]);
    if (rows != expected)
        throw EScenarioFailure(QStringLiteral("history of %1 %2").arg(code, QuotedList(expected)),
                               QuotedList(rows));
}

void ExpectForms(TScenarioContext&, const TScenarioStatement& s) {
    const QString name = s.args[0].toString();
    int count = 0;
    for (TComponent* component : Application().Components())
        if (auto* form = dynamic_cast<TForm*>(component))
            if (form->Name() == name || form->ClassName() == name) ++count;
    if (count != s.args[1].toInt())
        throw EScenarioFailure(QStringLiteral("%1 forms %2").arg(s.args[1].toInt()).arg(name),
                               QString::number(count));
}

void ExpectInstance(TScenarioContext& c, const TScenarioStatement& s) {
    const int instance = c.ScreenInstance();
    if (instance != s.args[0].toInt())
        throw EScenarioFailure(
            "screen instance " + s.args[0].toString(),
            instance == 0 ? QStringLiteral("no screen") : QString::number(instance));
}

}  // namespace

void AddInnerExpectations(TScenarioStepTable& table) {
    table["expect flag"] = ExpectFlag;
    table["expect calls"] = ExpectCalls;
    table["expect busy"] = ExpectBusy;
    table["expect refreshes"] = ExpectRefreshes;
    table["expect reconnects"] = ExpectReconnects;
    table["expect rows"] = ExpectRows;
    table["expect history"] = ExpectHistory;
    table["expect forms"] = ExpectForms;
    table["expect instance"] = ExpectInstance;
}
