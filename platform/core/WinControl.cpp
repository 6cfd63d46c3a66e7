/*
 * Keeps the child list, focus checks and key handling common to windowed controls. Focus requests
 * are checked here and then handed to the parent form, which runs the move. Keys pass through the
 * event handler first and reach the virtual handling only if the handler leaves them nonzero.
 */
#include "WinControl.h"

#include <algorithm>

#include "Exceptions.h"
#include "Form.h"

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {
    DeclareProperty("TabOrder", [this](const QJsonValue& v) { SetTabOrder(v.toInt()); });
    DeclareProperty("TabStop", [this](const QJsonValue& v) { SetTabStop(v.toBool()); });
    DeclareEvent("OnEnter", OnEnter);
    DeclareEvent("OnExit", OnExit);
    DeclareEvent("OnKeyDown", OnKeyDown);
    DeclareEvent("OnKeyPress", OnKeyPress);
}

// The loop ends only because SetParent(nullptr) is relied on to take the child out of controls_.
TWinControl::~TWinControl() {
    // Children still parented here (owned elsewhere) lose their parent, not their life.
    while (!controls_.empty()) controls_.back()->SetParent(nullptr);
}

void TWinControl::InsertControl(TControl* control) {
    controls_.push_back(control);
}

void TWinControl::RemoveControl(TControl* control) {
    // Erasing keeps the remaining children in order, which TabList uses to break ties; an absent
    // control changes nothing.
    controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
}

// Returns direct children only, including those disabled or with TabStop off, so callers must
// filter. The stable sort keeps parenting order among equals: A(2), B(0), C(2) becomes B, A, C.
std::vector<TWinControl*> TWinControl::TabList() const {
    std::vector<TWinControl*> list;
    for (TControl* c : controls_)
        if (c->IsWinControl()) list.push_back(static_cast<TWinControl*>(c));
    std::stable_sort(list.begin(), list.end(), [](const TWinControl* a, const TWinControl* b) {
        return a->TabOrder() < b->TabOrder();
    });
    return list;
}

bool TWinControl::ContainsControl(const TControl* control) const {
    // Climbs from the given control through its parents, so depth does not matter and null gives
    // false.
    for (const TControl* c = control; c; c = c->Parent())
        if (c == this) return true;
    return false;
}

bool TWinControl::Focused() const {
    const TForm* form = ParentForm();
    // Being the form's active control is not enough: while another form is active, this returns
    // false.
    return form && form->Active() && form->ActiveControl() == this;
}

bool TWinControl::CanFocus() const {
    return Showing() && EnabledInTree();
}

void TWinControl::SetFocus(TFocusReason reason) {
    TForm* form = ParentForm();
    // Callers that cannot rule out a hidden, disabled or formless control should test first, as
    // this throws instead of ignoring the request.
    if (!form || !CanFocus())
        throw EInvalidOperation(
            QStringLiteral("Não é possível mover o foco para o controle \"%1\", que está "
                           "desabilitado ou invisível.")
                .arg(Name()));
    form->FocusControl(this, reason);
}

void TWinControl::DoEnter(TFocusReason) {
    Fire(OnEnter, this);
}

void TWinControl::DoExit() {
    Fire(OnExit, this);
}

void TWinControl::KeyDown(Word& key, TShiftState shift) {
    // The key is passed by reference so that OnKeyDown can set it to 0 and suppress HandleKey; the
    // caller sees the change too.
    Fire(OnKeyDown, this, key, shift);
    if (key != 0) HandleKey(key, shift);
}

void TWinControl::KeyPress(QChar& key) {
    Fire(OnKeyPress, this, key);
    if (!key.isNull()) HandleChar(key);
}

// Empty by default, so controls without keys of their own need not override it.
void TWinControl::HandleKey(Word, TShiftState) {}

void TWinControl::HandleChar(QChar) {}
