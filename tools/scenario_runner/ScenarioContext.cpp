/*
 * Keeps the records that a scenario's checks compare against and turns names into live components.
 * The constructor attaches callbacks to the application's view and the session's connection,
 * through which forms shown, components destroyed, cursor changes and remote calls arrive. Records
 * only grow; Mark stores their current sizes, and checks look past those positions. StatementDone
 * has to run after each statement, since it reports failed hook actions, ties messages and
 * questions to a line, and starts watching the datasets of new forms.
 */
#include "ScenarioContext.h"

#include <QJsonArray>
#include <QJsonObject>

#include "PackageModule.h"
#include "ScenarioSession.h"
#include "core/Application.h"
#include "core/DateTime.h"
#include "core/Form.h"
#include "data/DataSet.h"
#include "robot/Robot.h"

namespace {

const QString kScreenExport = QStringLiteral("frmCalendOper");
const QString kScreenClass = QStringLiteral("TfrmCalendOper");
// The package's form references (frmCalendOper, frmDescOper, frmCadAuto) name their forms.
const QString kFormPrefix = QStringLiteral("frm");

bool Names(const TComponent& component, const QString& name) {
    return component.Name() == name || component.ClassName() == name;
}

// A remote call's argument as a scenario writes it.
QString ArgText(const QJsonValue& value) {
    // Only an object with exactly one key, "date" or "dateRef", is read as a date. Anything else
    // that is not a string, a plain number or null included, ends up as "packet".
    if (value.isString()) return value.toString();
    const QJsonObject object = value.toObject();
    const auto date = [](const QJsonValue& number) {
        return QDateFromDateTime(number.toDouble()).toString(Qt::ISODate);
    };
    if (object.size() == 1 && object.contains(QStringLiteral("date")))
        return date(object.value(QStringLiteral("date")));
    if (object.size() == 1 && object.contains(QStringLiteral("dateRef")))
        return "ref:" + date(object.value(QStringLiteral("dateRef")));
    return QStringLiteral("packet");
}

std::vector<TForm*> LiveForms() {
    std::vector<TForm*> forms;
    for (TComponent* c : Application().Components())
        if (auto* form = dynamic_cast<TForm*>(c)) forms.push_back(form);
    return forms;
}

}  // namespace

TScenarioContext::TScenarioContext(TRobot& robot, TScenarioSession& session,
                                   TScenarioDatabase& database, TScenarioServer& server,
                                   const TPackageModule& package)
    : robot_(robot),
      session_(session),
      database_(database),
      server_(server),
      package_(package),
      view_([this](TForm& form) { NoteShown(form); },
            [this](TComponent& gone) { NoteDestroyed(gone); },
            [this](int cursor) { cursors_.push_back(cursor); }) {
    // Attached in the body, when all members exist: view_ is declared before the records its
    // callbacks write to.
    Application().SetView(&view_);
    session_.Connection().callObserver = [this](const QString& method, const QJsonArray& params) {
        NoteCall(method, params);
    };
}

void TScenarioContext::RunBeforeCall(const QString& method, int nth, std::function<void()> action,
                                     int line) {
    hooks_.push_back({method, nth, std::move(action), line});
}

std::vector<int> TScenarioContext::UnusedHookLines() const {
    std::vector<int> lines;
    for (const THook& hook : hooks_) lines.push_back(hook.line);
    return lines;
}

// Runs before the call is sent, so the call meets the world as the action left it.
void TScenarioContext::RunHooks(const QString& method) {
    for (auto it = hooks_.begin(); it != hooks_.end();) {
        // Only calls of the hook's own method count down. With nth 2, the first such call leaves 1
        // and the hook waits; the second reaches 0 and runs it.
        if (it->method != method || --it->remaining > 0) {
            ++it;
            continue;
        }
        try {
            it->action();
        } catch (const std::exception& e) {
            // The error is kept for StatementDone and not thrown here, so the remote call itself
            // still goes ahead. The hook is removed either way and cannot run twice.
            hookErrors_ << QString::fromUtf8(e.what());
        }
        it = hooks_.erase(it);
    }
}

void TScenarioContext::NoteCall(const QString& method, const QJsonArray& params) {
    RunHooks(method);
    calls_ << method;
    QStringList args;
    for (const QJsonValue& param : params) args << ArgText(param);
    callArgs_.push_back(args);
}

void TScenarioContext::NoteShown(TForm& form) {
    // A form shown again keeps its number. The count per class is not lowered when a form goes, so
    // after forms 1 and 2 the next one is 3 even if both are freed.
    if (shownNumber_.count(&form)) return;
    shownNumber_[&form] = ++shownCount_[form.ClassName()];
}

// Everything keyed by address has to be forgotten here. A later object may get the same address
// and would otherwise inherit the old number, count as already watched, or pass for the same
// screen.
void TScenarioContext::NoteDestroyed(TComponent& gone) {
    if (&gone == screen_) screen_ = nullptr;
    shownNumber_.erase(&gone);
    watched_.erase(&gone);
}

void TScenarioContext::WatchDataSets() {
    for (TForm* form : LiveForms())
        for (TComponent* component : form->Components()) {
            auto* dataSet = dynamic_cast<TDataSet*>(component);
            // The insertion fails for a dataset already watched. Wrapping its handler a second
            // time would record each open twice.
            if (!dataSet || !watched_.insert(dataSet).second) continue;
            // The form's own handler, if any, still runs first.
            dataSet->AfterOpen = [this, own = dataSet->AfterOpen](TDataSet* opened) {
                if (own) own(opened);
                opens_ << opened->Name();
            };
        }
}

int TScenarioContext::ReferenceInstance(const QString& reference) {
    TForm* form = ExportedForm(reference);
    if (!form) return 0;
    const auto found = shownNumber_.find(form);
    // Numbers are given when a form is shown, so a live form not shown yet gives 0 as well.
    return found == shownNumber_.end() ? 0 : found->second;
}

TScenarioContext::~TScenarioContext() {
    // The observer and the view's callbacks hold a pointer to this object, so they are detached
    // before it goes. The view is cleared only if it is still this one.
    session_.Connection().callObserver = nullptr;
    if (Application().View() == &view_) Application().SetView(nullptr);
}

void* TScenarioContext::RequireExport(const QString& name) const {
    void* address = package_.Find(name);
    if (!address)
        throw EScenarioFailure("the package to export " + name, QStringLiteral("no such export"));
    return address;
}

TForm* TScenarioContext::ExportedForm(const QString& name) const {
    // The prefix stands in for a type check: the export is read as a form pointer, which would be
    // wrong for a bool or int variable.
    if (!name.startsWith(kFormPrefix)) return nullptr;
    auto* const* reference = package_.Variable<TForm*>(name);
    if (!reference || !*reference) return nullptr;
    // A freed form leaves its address in the reference: only a form the application still owns
    // counts, and it is only compared until then.
    for (TForm* form : LiveForms())
        if (form == *reference) return form;
    return nullptr;
}

TForm* TScenarioContext::Screen() const {
    TForm* screen = ExportedForm(kScreenExport);
    // The class is tested too, so a form of another class held by this reference does not count as
    // the screen.
    return screen && screen->ClassName() == kScreenClass ? screen : nullptr;
}

TForm& TScenarioContext::RequireScreen() const {
    TForm* screen = Screen();
    if (!screen)
        throw EScenarioFailure(QStringLiteral("the screen to be open"),
                               QStringLiteral("no screen"));
    return *screen;
}

QString TScenarioContext::ClassOf(const TComponent& component) {
    return QStringLiteral("%1 of class %2").arg(component.Name(), component.ClassName());
}

TComponent* TScenarioContext::FindIn(TForm& form, const QString& name) const {
    if (Names(form, name)) return &form;
    return form.FindComponent(name);
}

TForm* TScenarioContext::FormNamed(const QString& name) const {
    if (TForm* form = ExportedForm(name)) return form;
    // The newest form of that name: an older one of the same class may still be on its way out.
    const std::vector<TForm*> forms = LiveForms();
    // Walks backwards because new forms are expected at the end of the application's list.
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
        if (Names(**it, name)) return *it;
    return nullptr;
}

TComponent& TScenarioContext::Find(const QString& name) const {
    // Splits at the first dot, so "frmA.B.C" looks for "B.C" in frmA. A dotted name is searched in
    // that form alone, with no fallback to others.
    const qsizetype dot = name.indexOf('.');
    if (dot >= 0) {
        TForm* form = FormNamed(name.left(dot));
        if (!form) throw EScenarioFailure("a form named " + name.left(dot), QStringLiteral("none"));
        if (TComponent* found = form->FindComponent(name.mid(dot + 1))) return *found;
        throw EScenarioFailure(
            QStringLiteral("a component named %1 in %2").arg(name.mid(dot + 1), form->Name()),
            QStringLiteral("none"));
    }
    // A live package reference wins over a control of the same name, even one in the modal form.
    if (TForm* form = ExportedForm(name)) return *form;
    for (auto it = modal_.rbegin(); it != modal_.rend(); ++it)
        if (TComponent* found = FindIn(**it, name)) return *found;
    if (TForm* screen = Screen())
        if (TComponent* found = FindIn(*screen, name)) return *found;
    for (TForm* form : LiveForms())
        if (TComponent* found = FindIn(*form, name)) return *found;
    throw EScenarioFailure("a component named " + name, QStringLiteral("none"));
}

void TScenarioContext::Mark() {
    // Datasets created since the last watch must be hooked first, or their opens after the mark
    // would go unrecorded.
    WatchDataSets();
    marker_.calls = calls_.size();
    marker_.opens = opens_.size();
    marker_.cursors = cursors_.size();
    marker_.busy = robot_.BusyKinds().size();
    marker_.refreshes = session_.Refreshes().size();
    marker_.reconnects = robot_.Reconnects();
}

void TScenarioContext::StatementDone(int line) {
    if (!hookErrors_.isEmpty()) {
        const QString errors = hookErrors_.join(QStringLiteral("; "));
        // Cleared before throwing, so that the same errors are not reported again after the next
        // statement.
        hookErrors_.clear();
        throw EScenarioFailure(QStringLiteral("the action before the call to run"), errors);
    }
    while (messageLines_.size() < robot_.Messages().size()) messageLines_.push_back(line);
    while (questionLines_.size() < robot_.Questions().size()) questionLines_.push_back(line);
    // Called for its effect: a screen that replaced another is counted now, even if no check asks
    // for it before it is freed.
    ScreenInstance();
    WatchDataSets();
}

int TScenarioContext::ScreenInstance() {
    TForm* screen = Screen();
    if (!screen) return 0;
    // The first screen gives 1; after it is freed the result is 0, and the next one gives 2,
    // because NoteDestroyed clears screen_ but leaves the count.
    if (screen != screen_) {
        screen_ = screen;
        ++screenCount_;
    }
    return screenCount_;
}
