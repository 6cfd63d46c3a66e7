/*
 * Turns the events of a few small forms into short texts such as "c exit" and collects them in one
 * static list that tests compare. Entries made through Log, or through Note, which puts the
 * sender's name in front, also run the hook stored under the same text, so a test can act from
 * inside a handler. Lines streamed straight into Transcript run no hook. The constructors tie
 * handler names to methods. List and hooks live as long as the program, so ResetTestState must run
 * between tests.
 */
#include "TestForms.h"

#include "core/ClassRegistry.h"
#include "core/Component.h"

KOV_REGISTER_COMPONENT(TTestBox)

QStringList& Transcript() {
    static QStringList transcript;
    return transcript;
}

std::map<QString, std::function<void()>>& Hooks() {
    static std::map<QString, std::function<void()>> hooks;
    return hooks;
}

void ResetTestState() {
    Transcript().clear();
    Hooks().clear();
}

namespace {

// Appends to the transcript, then runs the hook injected for that entry.
void Log(const QString& entry) {
    // Noted before the hook runs, so entries caused by the hook follow this one.
    Transcript() << entry;
    auto hook = Hooks().find(entry);
    if (hook != Hooks().end()) hook->second();
}

void Note(TObject* sender, const QString& what) {
    // The cast is unchecked, so a sender must be a TComponent.
    Log(static_cast<TComponent*>(sender)->Name() + " " + what);
}

}  // namespace

TFocusForm::TFocusForm(TComponent* owner) : TForm(owner) {
    RegisterHandler("Enter", &TFocusForm::Enter);
    RegisterHandler("Exit", &TFocusForm::Exit);
    RegisterHandler("FormKeyDown", &TFocusForm::FormKeyDown);
    RegisterHandler("ControlKeyDown", &TFocusForm::ControlKeyDown);
    RegisterHandler("FormActivate", &TFocusForm::FormActivate);
}

void TFocusForm::Enter(TObject* sender) {
    Note(sender, "enter");
}

void TFocusForm::Exit(TObject* sender) {
    Note(sender, "exit");
}

void TFocusForm::FormKeyDown(TObject*, Word& key, TShiftState) {
    Transcript() << QStringLiteral("form key %1").arg(key);
    // With zeroKey left at 0 no key is altered.
    if (key == zeroKey) key = 0;
}

void TFocusForm::ControlKeyDown(TObject* sender, Word& key, TShiftState) {
    Note(sender, QStringLiteral("key %1").arg(key));
}

void TFocusForm::FormActivate(TObject* sender) {
    Note(sender, "activate");
}

TBaseForm::TBaseForm(TComponent* owner) : TForm(owner) {
    RegisterHandler("FormCreate", &TBaseForm::FormCreate);
    RegisterHandler("FormClose", &TBaseForm::FormClose);
    RegisterHandler("Enter", &TBaseForm::Enter);
}

void TBaseForm::FormCreate(TObject*) {
    // watchedRef is null unless a test sets it, so it is tested before being followed.
    Log(watchedRef && *watchedRef == this ? "base create, ref set" : "base create");
}

void TBaseForm::FormClose(TObject*, TCloseAction& action) {
    Transcript() << "base close";
    action = TCloseAction::caFree;
}

void TBaseForm::Enter(TObject* sender) {
    Note(sender, "enter");
}

TDerivedForm::TDerivedForm(TComponent* owner) : TBaseForm(owner) {
    // Registers the name that the base constructor has already used; the method then calls the
    // base version itself.
    RegisterHandler("FormCreate", &TDerivedForm::FormCreate);
}

void TDerivedForm::FormCreate(TObject* sender) {
    Transcript() << "derived create";
    TBaseForm::FormCreate(sender);
}

TDialogForm::TDialogForm(TComponent* owner) : TForm(owner) {
    RegisterHandler("OkClick", &TDialogForm::OkClick);
    RegisterHandler("FormClose", &TDialogForm::FormClose);
    RegisterHandler("FormActivate", &TDialogForm::FormActivate);
}

void TDialogForm::OkClick(TObject*) {
    SetModalResult(mr::Ok);
    // Noted after the modal result is set, which shows that the handler still runs to its end.
    Log("ok click end");
}

void TDialogForm::FormClose(TObject*, TCloseAction& action) {
    Transcript() << "dialog close";
    action = closeAction;
}

void TDialogForm::FormActivate(TObject* sender) {
    Note(sender, "activate");
}
