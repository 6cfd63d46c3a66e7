/*
 * Carries simulated or real input to the forms through Application().RunInput, after checking that
 * the target form accepts input. Keys and characters go to the active form, while clicks and other
 * gestures go to the form that holds the control. A true result means the input was delivered, not
 * that a handler acted on it.
 */
#include "UserInput.h"

#include "Application.h"
#include "Control.h"
#include "Form.h"
#include "WinControl.h"

namespace UserInput {

namespace {

bool TakesInput(const TForm* form) {
    return form && Application().AcceptsInput(*form);
}

TForm* TargetForm() {
    TForm* form = Application().ActiveForm();
    return TakesInput(form) ? form : nullptr;
}

}  // namespace

Word KeyCodeOf(QChar ch) {
    const QChar up = ch.toUpper();
    // Both cases of a letter share one code, 'a' and 'A' giving 65; TypeText conveys the
    // difference through the shift state.
    if ((up >= '0' && up <= '9') || (up >= 'A' && up <= 'Z')) return up.unicode();
    switch (ch.unicode()) {
        case ' ':
            return vk::Space;
        case '+':
            return 0xBB;
        case ',':
            return 0xBC;
        case '-':
            return 0xBD;
        case '.':
            return 0xBE;
        case '/':
            return 0xBF;
        default:
            return 0;
    }
}

bool Gesture(TForm& form, const std::function<void()>& gesture) {
    if (!TakesInput(&form)) return false;
    Application().RunInput(gesture);
    return true;
}

bool Activate(TForm& form) {
    return Gesture(form, [&form] { Application().ActivateForm(&form); });
}

bool FocusByMouse(TWinControl& control) {
    TForm* form = control.ParentForm();
    // Testing CanFocus first turns a hidden or disabled control into a false result, where
    // SetFocus would throw.
    if (!form || !control.CanFocus()) return false;
    return Gesture(*form, [&control] { control.SetFocus(TFocusReason::Mouse); });
}

bool KeyDown(Word key, TShiftState shift) {
    TForm* form = TargetForm();
    if (!form) return false;
    Application().RunInput([form, key, shift] { form->DispatchKeyDown(key, shift); });
    return true;
}

bool Char(QChar ch) {
    TForm* form = TargetForm();
    if (!form) return false;
    Application().RunInput([form, ch] { form->DispatchChar(ch); });
    return true;
}

bool TypeText(const QString& text) {
    for (QChar ch : text) {
        const Word key = KeyCodeOf(ch);
        const TShiftState shift = ch.isUpper() ? TShiftState(TShiftFlag::ssShift) : TShiftState();
        // The target form is looked up anew for each key and each character, because a handler may
        // have changed it. Typing stops at the first refusal, and what was already delivered
        // stays. A character without a key code, such as 'ç', is sent without a key down.
        if (key != 0 && !KeyDown(key, shift)) return false;
        if (!Char(ch)) return false;
    }
    return true;
}

bool Click(TControl& control) {
    TForm* form = control.ParentForm();
    // A control outside a form, hidden, or disabled itself or through a parent is refused before
    // the form is asked.
    if (!form || !control.Showing() || !control.EnabledInTree()) return false;
    return Gesture(*form, [&control] { control.Click(); });
}

bool DblClick(TControl& control) {
    TForm* form = control.ParentForm();
    if (!form || !control.Showing() || !control.EnabledInTree()) return false;
    return Gesture(*form, [&control] { control.DblClick(); });
}

}  // namespace UserInput
