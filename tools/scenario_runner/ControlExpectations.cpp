// Expectations on what a control shows: its text, state, colours, whether a radio button is
// checked, the focus, the selected month,
// the days a calendar marks, a calendar's date and whether it shows its current day, and a progress
// bar's position.
#include <QDate>
#include <QStringList>
#include <algorithm>

#include "ScenarioContext.h"
#include "ScenarioStatement.h"
#include "ScenarioSteps.h"
#include "ScenarioText.h"
#include "controls/MenuItem.h"
#include "controls/NCalendar.h"
#include "controls/ProgressBar.h"
#include "controls/RadioButton.h"
#include "core/Application.h"
#include "core/Form.h"
#include "core/ResourceValues.h"

namespace {

// The number of month calendars on the screen, named dbc1 to dbc12.
constexpr int kMonths = 12;

// The first argument names the control or form in question, except in ExpectSelected, where it is
// a month.
QString Name(const TScenarioStatement& s) {
    return s.args[0].toString();
}

// Compares the texts that the failure will show, so a mismatch is always visible in the message.
// Callers must therefore format both sides the same way.
void Compare(const QString& what, const QString& expected, const QString& saw) {
    if (expected != saw) throw EScenarioFailure(what + ' ' + expected, saw);
}

QString Shown(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Controls and menu items have a text and an enabled and a visible state; nothing else has.
struct TStateOf {
    QString text;
    bool enabled;
    bool visible;
};

// Finds the component by name and reads its state through whichever of the two types it has.
// Anything else fails the scenario, with the class that was found in the message.
TStateOf StateOf(TScenarioContext& c, const QString& name) {
    TComponent& found = c.Find(name);
    if (auto* item = dynamic_cast<TMenuItem*>(&found))
        return {item->Caption(), item->Enabled(), item->Visible()};
    if (auto* control = dynamic_cast<TControl*>(&found))
        return {control->Text(), control->Enabled(), control->Visible()};
    throw EScenarioFailure(name + " to be a control or a menu item", found.ClassName());
}

// Serves both "expect text" and "expect caption". Dropping the first 7 characters, "expect ",
// leaves the word the scenario used, so the message reads "caption of ..." for the latter.
void ExpectText(TScenarioContext& c, const TScenarioStatement& s) {
    Compare(s.kind.mid(7) + " of " + Name(s), Quoted(s.args[1].toString()),
            Quoted(StateOf(c, Name(s)).text));
}

void ExpectEnabled(TScenarioContext& c, const TScenarioStatement& s) {
    Compare("enabled " + Name(s), Shown(s.args[1].toBool()), Shown(StateOf(c, Name(s)).enabled));
}

void ExpectVisible(TScenarioContext& c, const TScenarioStatement& s) {
    Compare("visible " + Name(s), Shown(s.args[1].toBool()), Shown(StateOf(c, Name(s)).visible));
}

// Only radio buttons are accepted here; the text passed to FindAs says what kind of component was
// wanted.
void ExpectChecked(TScenarioContext& c, const TScenarioStatement& s) {
    const auto& radio = c.FindAs<TRadioButton>(Name(s), QStringLiteral("a radio button"));
    Compare("checked " + Name(s), Shown(s.args[1].toBool()), Shown(radio.Checked()));
}

void ExpectColor(TScenarioContext& c, const TScenarioStatement& s) {
    const auto& control = c.FindAs<TControl>(Name(s), QStringLiteral("a control"));
    // Both colours go through ColorName, so the failure shows them in the form it gives rather
    // than as raw numbers.
    Compare("color of " + Name(s), ColorName(s.args[1].toUInt()), ColorName(control.Color()));
}

void ExpectFontColor(TScenarioContext& c, const TScenarioStatement& s) {
    const auto& control = c.FindAs<TControl>(Name(s), QStringLiteral("a control"));
    Compare("font color of " + Name(s), ColorName(s.args[1].toUInt()),
            ColorName(control.Font().Color()));
}

// The control that has the input focus: the active control of the active form.
QString FocusedName() {
    TForm* form = Application().ActiveForm();
    // There may be no active form, and a form may have no active control. Both cases end as
    // "none", as does an active control without the focus, so a scenario can expect "none".
    TWinControl* control = form ? form->ActiveControl() : nullptr;
    return control && control->Focused() ? control->Name() : QStringLiteral("none");
}

void ExpectFocus(TScenarioContext&, const TScenarioStatement& s) {
    Compare(QStringLiteral("focus on"), Name(s), FocusedName());
}

void ExpectActive(TScenarioContext&, const TScenarioStatement& s) {
    TForm* form = Application().ActiveForm();
    // The form may be given by its name or by its class. The word "none" is met when no form is
    // active.
    const bool matches =
        form ? form->Name() == Name(s) || form->ClassName() == Name(s) : Name(s) == "none";
    // Compare() doesn't fit here, since two different texts can match; the failure reports both
    // the name and the class.
    if (!matches)
        throw EScenarioFailure(
            "active form " + Name(s),
            form ? QStringLiteral("%1 of class %2").arg(form->Name(), form->ClassName())
                 : QStringLiteral("none"));
}

// The selected month is both the number inSelectDbc and the one calendar in the window colour.
void ExpectSelected(TScenarioContext& c, const TScenarioStatement& s) {
    // 0 stands for no selection: the exported number must be 0 and no calendar may be in the
    // window colour.
    const int expected = s.args[0].toInt();
    TForm& screen = c.RequireScreen();
    QStringList lit;
    // Looks at all twelve calendars instead of the expected one alone, so a second one left in the
    // window colour is noticed. A name that is missing or is not a control is passed over.
    for (int n = 1; n <= kMonths; ++n) {
        auto* calendar =
            dynamic_cast<TControl*>(screen.FindComponent(QStringLiteral("dbc%1").arg(n)));
        if (calendar && calendar->Color() == clWindow) lit << calendar->Name();
    }
    const int number = c.Export<int>(QStringLiteral("inSelectDbc"));
    const QStringList wanted =
        expected == 0 ? QStringList() : QStringList{QStringLiteral("dbc%1").arg(expected)};
    // Either sign being wrong fails the step. For month 3 the number must be 3 and the list must
    // hold exactly dbc3.
    if (number != expected || lit != wanted)
        throw EScenarioFailure(
            QStringLiteral("selected month %1 (inSelectDbc %1, in clWindow: %2)")
                .arg(expected)
                .arg(WordList(wanted)),
            QStringLiteral("inSelectDbc %1, in clWindow: %2").arg(number).arg(WordList(lit)));
}

// Reads the marks day by day and compares the whole list, so a surplus mark fails just as a
// missing one does.
void ExpectMarks(TScenarioContext& c, const TScenarioStatement& s) {
    const auto& calendar = c.FindAs<TNCalendar>(Name(s), QStringLiteral("a calendar"));
    // Days are compared as a set, written in ascending order.
    QList<int> days;
    for (const QVariant& day : s.args[1].toList()) days << day.toInt();
    // Sorted as numbers, before they become text, because as text 10 would come before 9. The
    // marked days are gathered in ascending order below, so the two lists line up.
    std::sort(days.begin(), days.end());
    QStringList expected;
    for (int day : days) expected << QString::number(day);
    QStringList marked;
    // Only days of the calendar's current month are asked for. Expecting day 31 in a month of 30
    // days therefore fails.
    for (int day = 1; day <= calendar.DaysInMonth(); ++day)
        if (calendar.IsMarked(day)) marked << QString::number(day);
    Compare("marks of " + Name(s), WordList(expected), WordList(marked));
}

// Checks the setting that shows the current day, not which day that is; ExpectDate checks the
// date.
void ExpectCurrentDay(TScenarioContext& c, const TScenarioStatement& s) {
    const auto& calendar = c.FindAs<TNCalendar>(Name(s), QStringLiteral("a calendar"));
    Compare("current day shown by " + Name(s), Shown(s.args[1].toBool()),
            Shown(calendar.ShowCurrentDay()));
}

// The calendar's own date, the day it shows as current.
void ExpectDate(TScenarioContext& c, const TScenarioStatement& s) {
    const auto& calendar = c.FindAs<TNCalendar>(Name(s), QStringLiteral("a calendar"));
    // The calendar keeps year, month and day apart, so they are joined into one date and both
    // sides are compared as ISO text, such as 2025-01-31.
    const QDate shown(calendar.Year(), calendar.Month(), calendar.Day());
    Compare("date of " + Name(s), s.args[1].toDate().toString(Qt::ISODate),
            shown.toString(Qt::ISODate));
}

// Position and maximum together: a position only means something against the bar's range.
void ExpectProgress(TScenarioContext& c, const TScenarioStatement& s) {
    const auto& bar = c.FindAs<TProgressBar>(Name(s), QStringLiteral("a progress bar"));
    // Formats both sides alike, so 3 of 12 becomes "position 3 max 12", and a wrong maximum fails
    // even when the position is right.
    const auto shown = [](int position, int max) {
        return QStringLiteral("position %1 max %2").arg(position).arg(max);
    };
    Compare("progress of " + Name(s), shown(s.args[1].toInt(), s.args[2].toInt()),
            shown(bar.Position(), bar.Max()));
}

}  // namespace

// Registers each step under the words of its statement. The two keys that lead to ExpectText must
// keep their "expect " prefix, because that function cuts it off by length. A new expectation
// needs its function above and an entry here.
void AddControlExpectations(TScenarioStepTable& table) {
    table["expect text"] = ExpectText;
    table["expect caption"] = ExpectText;
    table["expect enabled"] = ExpectEnabled;
    table["expect visible"] = ExpectVisible;
    table["expect checked"] = ExpectChecked;
    table["expect color"] = ExpectColor;
    table["expect fontcolor"] = ExpectFontColor;
    table["expect focus"] = ExpectFocus;
    table["expect active"] = ExpectActive;
    table["expect selected"] = ExpectSelected;
    table["expect marks"] = ExpectMarks;
    table["expect date"] = ExpectDate;
    table["expect currentday"] = ExpectCurrentDay;
    table["expect progress"] = ExpectProgress;
}
