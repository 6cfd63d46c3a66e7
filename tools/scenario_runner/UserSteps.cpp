// Steps that act as the user, through the robot and so through the view's own input entry points.
#include "ScenarioContext.h"
#include "ScenarioKey.h"
#include "ScenarioStatement.h"
#include "ScenarioSteps.h"
#include "controls/MenuItem.h"
#include "controls/NCalendar.h"
#include "controls/SpinEdit.h"
#include "core/Form.h"
#include "robot/Robot.h"

namespace {

// For steps that act on a component, the first argument is its name; Type, Key, Answer and Pick
// put other values in that place.
QString Name(const TScenarioStatement& s) {
    return s.args[0].toString();
}

// The form a component belongs to: its owner form, as a menu item has no parent control.
TForm& FormOf(const TComponent& component, const QString& name) {
    // Starts at the owner, not at the component itself, and returns the nearest form going up. A
    // chain that ends without a form fails the step.
    for (TComponent* owner = component.Owner(); owner; owner = owner->Owner())
        if (auto* form = dynamic_cast<TForm*>(owner)) return *form;
    throw EScenarioFailure(name + " to be on a form", QStringLiteral("no form"));
}

void Focus(TScenarioContext& c, const TScenarioStatement& s) {
    c.Robot().Focus(
        c.FindAs<TWinControl>(Name(s), QStringLiteral("a control that takes the focus")));
}

void Type(TScenarioContext& c, const TScenarioStatement& s) {
    c.Robot().Type(s.args[0].toString());
}

void Key(TScenarioContext& c, const TScenarioStatement& s) {
    // value() gives a default-made key if the argument holds some other type, so the statement
    // must already carry a TScenarioKey.
    const auto key = s.args[0].value<TScenarioKey>();
    c.Robot().Key(key.key, key.shift);
}

// Lets both click steps share one path through ClickAny and ClickDay.
enum class TClicks { Single, Double };

void ClickDay(TScenarioContext& c, const TScenarioStatement& s, TClicks clicks) {
    auto& calendar = c.FindAs<TNCalendar>(Name(s), QStringLiteral("a calendar"));
    const int day = s.args[1].toInt();
    // A day is a number within the calendar, not a control the robot could click, so the
    // calendar's own method is called inside a gesture on its form. For day 15 of a calendar named
    // Cal the label reads "click Cal 15".
    c.Robot().Gesture(
        FormOf(calendar, Name(s)),
        [&calendar, day, clicks] {
            if (clicks == TClicks::Double)
                calendar.DblClickDay(day);
            else
                calendar.ClickDay(day);
        },
        QStringLiteral("%1 %2 %3")
            .arg(clicks == TClicks::Double ? "dblclick" : "click", Name(s))
            .arg(day));
}

void ClickAny(TScenarioContext& c, const TScenarioStatement& s, TClicks clicks) {
    // A second argument is the day number, so its presence alone sends the step to ClickDay, which
    // then requires a calendar.
    if (s.args[1].isValid()) return ClickDay(c, s, clicks);
    TComponent& target = c.Find(Name(s));
    // Menu items are handled apart from controls: they take a single click only, and their form is
    // found through their owners.
    if (auto* item = dynamic_cast<TMenuItem*>(&target)) {
        if (clicks == TClicks::Double)
            throw EScenarioFailure(Name(s) + " to be a control", QStringLiteral("a menu item"));
        return c.Robot().Gesture(
            FormOf(*item, Name(s)), [item] { item->Click(); }, "click " + Name(s));
    }
    // The cast gives null for a component that is neither kind, and the failure then names its
    // class.
    auto* control = dynamic_cast<TControl*>(&target);
    if (!control)
        throw EScenarioFailure(Name(s) + " to be a control or a menu item", target.ClassName());
    if (clicks == TClicks::Double)
        c.Robot().DblClick(*control);
    else
        c.Robot().Click(*control);
}

// Step functions take only the context and the statement, so this wrapper and DblClick supply the
// click kind.
void Click(TScenarioContext& c, const TScenarioStatement& s) {
    ClickAny(c, s, TClicks::Single);
}

void DblClick(TScenarioContext& c, const TScenarioStatement& s) {
    ClickAny(c, s, TClicks::Double);
}

void Spin(TScenarioContext& c, const TScenarioStatement& s) {
    auto& spin = c.FindAs<TSpinEdit>(Name(s), QStringLiteral("a spin edit"));
    // Any word other than "up" spins down.
    const bool up = s.args[1].toString() == QLatin1String("up");
    c.Robot().Gesture(
        FormOf(spin, Name(s)),
        [&spin, up] {
            if (up)
                spin.SpinUp();
            else
                spin.SpinDown();
        },
        QStringLiteral("spin %1 %2").arg(Name(s), s.args[1].toString()));
}

// Brings another window to the front, as a click on it would; the window left is deactivated.
void Activate(TScenarioContext& c, const TScenarioStatement& s) {
    c.Robot().Activate(c.FindAs<TForm>(Name(s), QStringLiteral("a form")));
}

void Answer(TScenarioContext& c, const TScenarioStatement& s) {
    // The robot gets the answer first and the line is noted after, so AnswerLines gains one entry
    // per answer, in the order the answers were given.
    c.Robot().AnswerNextQuestion(s.args[0].toInt());
    c.AnswerLines().push_back(s.line);
}

// "pick 1" is the first row; "pick none" (0) closes the list without a pick.
void Pick(TScenarioContext& c, const TScenarioStatement& s) {
    // Rows are counted from 1 in the scenario and from 0 by the robot: "pick 1" passes 0, and
    // "pick none" passes -1.
    c.Robot().PickNext(s.args[0].toInt() - 1);
    c.PickLines().push_back(s.line);
}

void Mark(TScenarioContext& c, const TScenarioStatement&) {
    c.Mark();
}

}  // namespace

// Each key is the word that selects the step; click and dblclick need separate entries although
// they end in the same function.
void AddUserSteps(TScenarioStepTable& table) {
    table["focus"] = Focus;
    table["type"] = Type;
    table["key"] = Key;
    table["click"] = Click;
    table["dblclick"] = DblClick;
    table["spin"] = Spin;
    table["answer"] = Answer;
    table["pick"] = Pick;
    table["mark"] = Mark;
    table["activate"] = Activate;
}
