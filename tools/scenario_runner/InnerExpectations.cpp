// Expectations on what lies behind the screen: the package's module variables, the remote calls,
// their arguments, busy animations, cache refreshes, reconnects and datasets opened since the
// marker, the rows stored and their history, the forms alive and which instance a package
// reference holds, a catalogue's rows and a dataset's state.
#include <QStringList>

#include "ScenarioContext.h"
#include "ScenarioDatabase.h"
#include "ScenarioSession.h"
#include "ScenarioStatement.h"
#include "ScenarioSteps.h"
#include "ScenarioText.h"
#include "core/Application.h"
#include "core/Form.h"
#include "data/DataSet.h"
#include "robot/Robot.h"
#include "services/Messages.h"

namespace {

// Each element is turned into its text, so a number 3 in a scenario's list compares equal to a
// recorded "3". An empty list gives no words.
QStringList Words(const QVariant& list) {
    QStringList words;
    for (const QVariant& v : list.toList()) words << v.toString();
    return words;
}

// Equality is on the whole list: order, length and repeats all count. An empty expected list
// therefore checks that nothing at all was recorded, and a failure shows both lists in full.
void CompareLists(const QString& what, const QStringList& expected, const QStringList& saw) {
    if (expected != saw) throw EScenarioFailure(what + ' ' + WordList(expected), WordList(saw));
}

// Booleans are read as bool variables, numbers as int variables: the types the package exports.
void ExpectFlag(TScenarioContext& c, const TScenarioStatement& s) {
    const QString name = s.args[0].toString();
    const QVariant& expected = s.args[1];
    // The type of the expected value decides how the variable's memory is read, because Export
    // casts the address without knowing what the package declared. A scenario must write true or
    // false for a bool variable and a number for an int. A name the package does not export
    // already fails inside Export.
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
    // The record is not cut when the marker moves; the marker is a position in it. With the marker
    // at 3 and five calls recorded, only the last two are compared.
    CompareLists(QStringLiteral("calls"), Words(s.args[0]), c.Calls().mid(c.Marker().calls));
}

// The Nth call since the marker, from 1: its method and every argument.
void ExpectCall(TScenarioContext& c, const TScenarioStatement& s) {
    const int n = s.args[0].toInt();
    const QStringList expected = QStringList{s.args[1].toString()} + Words(s.args[2]);
    // With the marker at 4, call 1 is index 4, the first one recorded after the mark.
    const qsizetype index = c.Marker().calls + n - 1;
    // This text stays as the outcome when the wanted call was not made, so the failure tells how
    // many calls there were instead.
    QString saw =
        QStringLiteral("%1 calls since the marker").arg(c.Calls().size() - c.Marker().calls);
    // Testing n keeps a zero or negative number from reaching a call made before the marker. One
    // index serves both lists because NoteCall appends to them together.
    if (n >= 1 && index < c.Calls().size())
        saw = QuotedList(QStringList{c.Calls()[index]} + c.CallArgs()[static_cast<size_t>(index)]);
    const QString wanted = QuotedList(expected);
    if (saw != wanted) throw EScenarioFailure(QStringLiteral("call %1 %2").arg(n).arg(wanted), saw);
}

void ExpectCount(TScenarioContext& c, const TScenarioStatement& s) {
    const QString method = s.args[0].toString();
    // Only whole names match, and other methods called in between do not matter. An expected count
    // of 0 checks that the method was not called since the marker.
    const auto count = c.Calls().mid(c.Marker().calls).count(method);
    if (count != s.args[1].toInt())
        throw EScenarioFailure(QStringLiteral("%1 calls of %2").arg(s.args[1].toInt()).arg(method),
                               QString::number(count));
}

void ExpectOpens(TScenarioContext& c, const TScenarioStatement& s) {
    const QString name = s.args[0].toString();
    // An open is recorded under the dataset's own name without its form, so datasets of the same
    // name in two forms are counted together.
    const auto count = c.Opens().mid(c.Marker().opens).count(name);
    if (count != s.args[1].toInt())
        throw EScenarioFailure(
            QStringLiteral("%1 opened %2 times").arg(name).arg(s.args[1].toInt()),
            QString::number(count));
}

void ExpectCursors(TScenarioContext& c, const TScenarioStatement& s) {
    QStringList cursors;
    const auto& all = c.Cursors();
    // When nothing was recorded since the mark, the marker equals the size, the loop does not run
    // and the list stays empty.
    for (size_t i = c.Marker().cursors; i < all.size(); ++i) cursors << QString::number(all[i]);
    CompareLists(QStringLiteral("cursors"), Words(s.args[0]), cursors);
}

void ExpectBusy(TScenarioContext& c, const TScenarioStatement& s) {
    QStringList kinds;
    const auto& all = c.Robot().BusyKinds();
    // The robot keeps this record for the whole run, so the start comes from the marker here too.
    for (size_t i = c.Marker().busy; i < all.size(); ++i) kinds << QString::number(all[i]);
    CompareLists(QStringLiteral("busy"), Words(s.args[0]), kinds);
}

// A connection made again within a call, under the running animation.
void ExpectReconnects(TScenarioContext& c, const TScenarioStatement& s) {
    // This record is a running total and not a list, so the marker holds its earlier value: 5 now
    // and 3 at the mark make 2.
    const int seen = c.Robot().Reconnects() - c.Marker().reconnects;
    if (seen != s.args[0].toInt())
        throw EScenarioFailure(QStringLiteral("%1 reconnect(s)").arg(s.args[0].toInt()),
                               QString::number(seen));
}

// Each refresh is written as its table list joined by commas ("FERIOPER", "FERIOPER,OPERADOR").
void ExpectRefreshes(TScenarioContext& c, const TScenarioStatement& s) {
    QStringList refreshes;
    const auto& all = c.Session().Refreshes();
    // Tables keep the order in which the refresh named them, so "A,B" and "B,A" are different
    // refreshes.
    for (size_t i = c.Marker().refreshes; i < all.size(); ++i) refreshes << all[i].join(',');
    CompareLists(QStringLiteral("refreshes"), Words(s.args[0]), refreshes);
}

void ExpectRows(TScenarioContext& c, const TScenarioStatement& s) {
    const QString code = s.args[0].toString();
    // The word "all" is taken before any lookup and selects the rows of every operator. No marker
    // applies here: the rows the database returns now are compared whole and in the order it
    // returns them.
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
    // As with the rows, the complete history is compared, including what was there before the
    // marker.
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

// Without a name, the screen's instance; with a package reference, the instance it refers to.
void ExpectInstance(TScenarioContext& c, const TScenarioStatement& s) {
    const QString reference = s.args[0].toString();
    // The two counters differ: the screen is numbered when it is first noticed alive, any other
    // form when it is first shown, within its class. An expected 0 checks that there is no
    // instance.
    const bool screen = reference.isEmpty() || reference == QLatin1String("frmCalendOper");
    const int instance = screen ? c.ScreenInstance() : c.ReferenceInstance(reference);
    if (instance != s.args[1].toInt())
        throw EScenarioFailure(
            (screen ? QStringLiteral("screen") : reference) + " instance " + s.args[1].toString(),
            instance == 0 ? QStringLiteral("no form") : QString::number(instance));
}

// The row's text exactly as the catalogue holds it, trailing blanks included.
void ExpectCatalogue(TScenarioContext& c, const TScenarioStatement& s) {
    const auto& catalogue =
        c.FindAs<TMessages>(s.args[0].toString(), QStringLiteral("a catalogue"));
    const QString key = s.args[1].toString();
    QString saw = QStringLiteral("no row");
    // A row is its key, a bar and the text. Only the first bar separates them: "7|one|two " has
    // key "7" and text "one|two ", so bars inside the text survive. The first row with the key
    // decides.
    for (const QString& row : catalogue.Messages())
        if (row.section('|', 0, 0) == key) {
            saw = Quoted(row.section('|', 1));
            break;
        }
    const QString wanted = Quoted(s.args[2].toString());
    if (saw != wanted)
        throw EScenarioFailure(
            QStringLiteral("row %1 of %2 %3").arg(key, s.args[0].toString(), wanted), saw);
}

QString StateWord(TDataSetState state) {
    // Without a default case, a compiler that checks switches over enumerations can point out a
    // state added later. Until it has a word, the line after the switch shows its number.
    switch (state) {
        case TDataSetState::dsInactive:
            return QStringLiteral("inactive");
        case TDataSetState::dsBrowse:
            return QStringLiteral("browse");
        case TDataSetState::dsEdit:
            return QStringLiteral("edit");
        case TDataSetState::dsInsert:
            return QStringLiteral("insert");
    }
    return QStringLiteral("state %1").arg(static_cast<int>(state));
}

void ExpectDataSet(TScenarioContext& c, const TScenarioStatement& s) {
    const auto& dataSet = c.FindAs<TDataSet>(s.args[0].toString(), QStringLiteral("a dataset"));
    // Both sides go through the same function, so state and row count are compared as one text,
    // such as "browse with 3 rows", and a failure shows both even when only one differs.
    const auto shown = [](const QString& state, int rows) {
        return QStringLiteral("%1 with %2 rows").arg(state).arg(rows);
    };
    const QString saw = shown(StateWord(dataSet.State()), dataSet.RecordCount());
    const QString wanted = shown(s.args[1].toString(), s.args[2].toInt());
    if (saw != wanted) throw EScenarioFailure(s.args[0].toString() + ' ' + wanted, saw);
}

}  // namespace

// The handlers read their arguments by position without testing how many there are, so a statement
// must arrive with all that its handler reads: one for "expect calls", two for "expect flag",
// three for "expect call", "expect catalogue" and "expect dataset". For "expect instance" an
// omitted name must still be present as an empty first argument. Assigning to a key replaces what
// it held, so each phrase needs to be unique in the table.
void AddInnerExpectations(TScenarioStepTable& table) {
    table["expect flag"] = ExpectFlag;
    table["expect calls"] = ExpectCalls;
    table["expect call"] = ExpectCall;
    table["expect count"] = ExpectCount;
    table["expect opens"] = ExpectOpens;
    table["expect cursors"] = ExpectCursors;
    table["expect catalogue"] = ExpectCatalogue;
    table["expect dataset"] = ExpectDataSet;
    table["expect busy"] = ExpectBusy;
    table["expect refreshes"] = ExpectRefreshes;
    table["expect reconnects"] = ExpectReconnects;
    table["expect rows"] = ExpectRows;
    table["expect history"] = ExpectHistory;
    table["expect forms"] = ExpectForms;
    table["expect instance"] = ExpectInstance;
}
