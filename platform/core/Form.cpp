/*
 * Runs a form's life: building it from its resource, showing, closing, moving the focus and
 * routing keys. A modal Close only notes a result; FinishModal then runs OnClose and sets
 * modalEnded_, which lets ShowModal return. For the focus, activeControl_ is the target and
 * entered_ the control the handlers last moved to; RunFocusChain closes the gap, at once or at the
 * next activation. A handler may move the focus again, so focusMoves_ is compared after each one.
 */
#include "Form.h"

#include <QJsonValue>
#include <algorithm>

#include "Application.h"
#include "FormResource.h"
#include "Screen.h"

namespace {

// Every windowed control of the form, depth first in tab order.
void CollectInTabOrder(const TWinControl& container, std::vector<TWinControl*>& out) {
    for (TWinControl* child : container.TabList()) {
        out.push_back(child);
        CollectInTabOrder(*child, out);
    }
}

bool IsTabStop(const TWinControl* c) {
    return c->TabStop() && c->CanFocus();
}

TFormStyle FormStyleFromResource(const QJsonValue& v) {
    const QString s = v.toString();
    if (s == "fsMDIChild") return TFormStyle::fsMDIChild;
    if (s == "fsMDIForm") return TFormStyle::fsMDIForm;
    return TFormStyle::fsNormal;
}

// Restores a value when the scope ends, also when a handler throws.
template <class T>
class ScopedValue {
public:
    ScopedValue(T& target, T value) : target_(target), saved_(target) { target_ = value; }
    ~ScopedValue() { target_ = saved_; }

private:
    T& target_;
    T saved_;
};

}  // namespace

TForm::TForm(TComponent* owner) : TWinControl(owner) {
    // Controls start visible, but a form stays hidden until Show or ShowModal.
    SetVisible(false);
    SetTabStop(false);
    DeclareProperty("FormStyle",
                    [this](const QJsonValue& v) { formStyle_ = FormStyleFromResource(v); });
    DeclareProperty("HelpContext", [this](const QJsonValue& v) { helpContext_ = v.toInt(); });
    DeclareProperty("HelpFile", [this](const QJsonValue& v) { helpFile_ = v.toString(); });
    DeclareProperty("KeyPreview", [this](const QJsonValue& v) { keyPreview_ = v.toBool(); });
    DeclareProperty("ClientWidth", [this](const QJsonValue& v) { SetWidth(v.toInt()); });
    DeclareProperty("ClientHeight", [this](const QJsonValue& v) { SetHeight(v.toInt()); });
    DeclareProperty("PixelsPerInch", [](const QJsonValue&) {});
    DeclareProperty("TextHeight", [](const QJsonValue&) {});
    DeclareEvent("OnCreate", OnCreate);
    DeclareEvent("OnActivate", OnActivate);
    DeclareEvent("OnDeactivate", OnDeactivate);
    DeclareEvent("OnShow", OnShow);
    DeclareEvent("OnClose", OnClose);
}

TForm::~TForm() {
    Application().FormDestroyed(*this);
}

void TForm::Create() {
    // The constructor could not do this, as ResourceName is pure virtual there. Links look
    // components up by name, so they need the loaded resource, and they run before OnCreate so
    // that its handler can use the linked fields.
    LoadFormResource(*this, ResourceName());
    for (const auto& link : links_) link();
    Application().RunInput([this] { Fire(OnCreate, this); });
}

bool TForm::Active() const {
    return Application().ActiveForm() == this;
}

void TForm::Show() {
    SetVisible(true);
    Application().FormShown(*this);
    Application().ActivateForm(this);
}

int TForm::ShowModal() {
    TApplication& app = Application();
    // A dialog freed by its close is deleted only once this call no longer uses it.
    TApplication::TInputScope scope(app);
    TForm* previous = app.ActiveForm();
    const int savedCursor = Screen().Cursor();
    Screen().SetCursor(cr::Default);
    modal_ = true;
    modalEnded_ = false;
    modalResult_ = mr::None;
    SetVisible(true);
    app.FormShown(*this);
    app.PushModal(*this);
    app.ActivateForm(this);
    if (!modalEnded_) app.RunModal(*this);
    if (!modalEnded_) {
        // The runner gave up on a form that is still open: close it as a cancel would.
        modalResult_ = mr::Cancel;
        FinishModal();
        // OnClose may refuse with caNone, but no runner is left to go back to, so the dialog ends
        // all the same and ShowModal returns mr::None.
        modalEnded_ = true;
    }
    app.PopModal(*this);
    modal_ = false;
    Hide();
    Screen().SetCursor(savedCursor);
    app.ActivateForm(previous);
    return modalResult_;
}

void TForm::Hide() {
    if (!Visible()) return;
    SetVisible(false);
    Application().FormHidden(*this);
}

void TForm::Close() {
    if (modal_) {
        // A result set before the close is kept; only an unset one becomes a cancel.
        if (modalResult_ == mr::None) modalResult_ = mr::Cancel;
        return;
    }
    RunClose();
}

void TForm::RunClose() {
    // The handler gets the action by reference and may replace it. Nothing more is done here for
    // caMinimize or caNone, so an MDI child stays visible by default.
    TCloseAction action =
        formStyle_ == TFormStyle::fsMDIChild ? TCloseAction::caMinimize : TCloseAction::caHide;
    Fire(OnClose, this, action);
    if (action == TCloseAction::caHide || action == TCloseAction::caFree) Hide();
    if (action == TCloseAction::caFree) Release();
}

void TForm::FinishModal() {
    TCloseAction action = TCloseAction::caHide;
    Fire(OnClose, this, action);
    // A refusal clears the result because it doubles as the noted close request; left set, it
    // would still ask for a close.
    if (action == TCloseAction::caNone) {
        modalResult_ = mr::None;
        return;
    }
    modalEnded_ = true;
    if (action == TCloseAction::caFree) Release();
}

void TForm::Release() {
    Application().QueueRelease(*this);
}

void TForm::Activated() {
    // Two separate runs, so that an exception in OnActivate does not keep the focus from being
    // entered.
    Application().RunInput([this] { Fire(OnActivate, this); });
    Application().RunInput([this] { EnterFocus(); });
}

void TForm::EnterFocus() {
    if (!activeControl_ || !activeControl_->CanFocus()) {
        activeControl_ = FindNextTabStop(nullptr, true);
        if (activeControl_) Application().NotifyChanged(*activeControl_, TProp::Focus);
    }
    // If the focus moved from A to B while the form was inactive, entered_ is still A, so A exits
    // and B enters now. With no move since, the two are equal and no handler runs.
    if (activeControl_ && activeControl_ != entered_) {
        TWinControl* from = entered_;
        entered_ = activeControl_;
        RunFocusChain(from, activeControl_, TFocusReason::Code, false);
    }
}

void TForm::FocusControl(TWinControl* target, TFocusReason reason) {
    // Any move made while a chain runs ends that chain, even one back to where it started.
    ++focusMoves_;
    // While a handler runs, the move starts from that handler's control, since entered_ already
    // names the target of the outer chain.
    TWinControl* from = chainCurrent_ ? chainCurrent_ : entered_;
    TWinControl* previous = activeControl_;
    activeControl_ = target;
    if (previous && previous != target) Application().NotifyChanged(*previous, TProp::Focus);
    if (previous != target) Application().NotifyChanged(*target, TProp::Focus);
    // On a form that is not active the chain waits for its next activation.
    if (!Active()) return;
    // A move back to a control that is running its own exit keeps it entered: no chain runs.
    entered_ = target;
    if (target == from) return;
    RunFocusChain(from, target, reason, chainCurrent_ && chainExiting_);
}

void TForm::RunFocusChain(TWinControl* from, TWinControl* to, TFocusReason reason,
                          bool fromIsExiting) {
    // With A in panel P and B in panel Q, both on the form, a move from A to B exits A, then P,
    // and enters Q, then B. The form itself takes no part, and a container holding both gets
    // neither call.
    const int move = ++focusMoves_;
    std::vector<TWinControl*> exits;
    // If A's exit handler redirects the move to C, A is skipped and the new chain begins with A's
    // container.
    TWinControl* firstExit = from && fromIsExiting ? from->Parent() : from;
    for (TWinControl* c = firstExit; c && c != this; c = c->Parent())
        if (!c->ContainsControl(to)) exits.push_back(c);
    std::vector<TWinControl*> enters;
    for (TWinControl* c = to; c && c != this; c = c->Parent())
        if (!from || !c->ContainsControl(from)) enters.push_back(c);
    std::reverse(enters.begin(), enters.end());

    for (TWinControl* c : exits) {
        ScopedValue<TWinControl*> running(chainCurrent_, c);
        ScopedValue<bool> exiting(chainExiting_, true);
        c->DoExit();
        // A newer move has replaced this one, so the rest of these lists is stale.
        if (focusMoves_ != move) return;
    }
    for (TWinControl* c : enters) {
        ScopedValue<TWinControl*> running(chainCurrent_, c);
        ScopedValue<bool> exiting(chainExiting_, false);
        c->DoEnter(reason);
        if (focusMoves_ != move) return;
    }
}

TWinControl* TForm::FindNextTabStop(const TWinControl* from, bool forward) const {
    std::vector<TWinControl*> all;
    CollectInTabOrder(*this, all);
    if (all.empty()) return nullptr;
    if (!forward) std::reverse(all.begin(), all.end());
    const auto pos = std::find(all.begin(), all.end(), from);
    // Without a start in the list, the search begins just before the first entry: for three
    // controls start is 2, and the steps try 0, 1 and 2. Going backward the list is already
    // reversed, so this finds the last stop.
    const size_t start = pos == all.end() ? all.size() - 1 : size_t(pos - all.begin());
    for (size_t step = 1; step <= all.size(); ++step) {
        TWinControl* candidate = all[(start + step) % all.size()];
        if (candidate != from && IsTabStop(candidate)) return candidate;
    }
    return nullptr;
}

void TForm::DispatchKeyDown(Word key, TShiftState shift) {
    TWinControl* target = activeControl_ ? activeControl_ : this;
    // The form's handler sees the key first and may change it for everything that follows, or zero
    // it to end the dispatch.
    if (keyPreview_ && target != this) {
        Fire(OnKeyDown, this, key, shift);
        if (key == 0) return;
    }
    if (DialogKey(key, shift)) return;
    target->KeyDown(key, shift);
    // Tab with Ctrl or Alt does not move the focus. The form is not in its own tab list, so null
    // stands for it and the search starts at an end of the list.
    if (key == vk::Tab && !shift.testFlag(TShiftFlag::ssCtrl) &&
        !shift.testFlag(TShiftFlag::ssAlt)) {
        const bool forward = !shift.testFlag(TShiftFlag::ssShift);
        TWinControl* next = FindNextTabStop(target == this ? nullptr : target, forward);
        if (next && next != target) FocusControl(next, TFocusReason::Keyboard);
    }
}

namespace {

TControl* FindShortCutTarget(const TWinControl& container, Word key, TShiftState shift) {
    for (TControl* control : container.Controls()) {
        // A hidden or disabled container is passed over together with all it holds.
        if (!control->Showing() || !control->EnabledInTree()) continue;
        if (control->TakesShortCut(key, shift)) return control;
        if (control->IsWinControl())
            if (TControl* found =
                    FindShortCutTarget(static_cast<const TWinControl&>(*control), key, shift))
                return found;
    }
    return nullptr;
}

}  // namespace

bool TForm::DialogKey(Word key, TShiftState shift) {
    TControl* target = FindShortCutTarget(*this, key, shift);
    if (!target) return false;
    // A control that holds the focus gets it from its accelerator before it is clicked, as a
    // radio button does; the focus handlers may leave it elsewhere, and then nothing is clicked.
    if (target->IsWinControl()) {
        auto* windowed = static_cast<TWinControl*>(target);
        windowed->SetFocus(TFocusReason::Keyboard);
        if (!windowed->Focused()) return true;
    }
    target->Click();
    return true;
}

void TForm::DispatchChar(QChar key) {
    TWinControl* target = activeControl_ ? activeControl_ : this;
    if (keyPreview_ && target != this) {
        // The handler may replace the character, and a null one ends the dispatch. Unlike a key
        // press, a character is not tried as a shortcut here.
        Fire(OnKeyPress, this, key);
        if (key.isNull()) return;
    }
    target->KeyPress(key);
}
