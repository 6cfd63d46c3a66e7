// Controls that can hold the input focus and contain other controls: tab order, focus events,
// keys. Focus moves themselves are run by the form (Form.h), which knows the whole chain.
#pragma once

#include <vector>

#include "Control.h"

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    bool IsWinControl() const override { return true; }

    // Children in the order they were parented.
    const std::vector<TControl*>& Controls() const { return controls_; }
    // Windowed children in tab order (by TabOrder, then by the order they were parented).
    std::vector<TWinControl*> TabList() const;
    // True for this control and every control inside it.
    bool ContainsControl(const TControl* control) const;

    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int order) { tabOrder_ = order; }
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool v) { tabStop_ = v; }

    // The input focus is the active control of the active form.
    bool Focused() const;
    // Showing and enabled up to the form.
    bool CanFocus() const;
    // Moves the input focus here; fails with EInvalidOperation when the control cannot take it.
    void SetFocus(TFocusReason reason = TFocusReason::Code);

    // Focus events, run by the form's focus chain.
    virtual void DoEnter(TFocusReason reason);
    virtual void DoExit();

    // Key input, run by the form's key dispatch: first the events, then the control's own handling
    // of whatever key is left (a zeroed key is not handled).
    void KeyDown(Word& key, TShiftState shift);
    void KeyPress(QChar& key);
    virtual void HandleKey(Word key, TShiftState shift);
    virtual void HandleChar(QChar key);

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;

private:
    friend class TControl;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);

    std::vector<TControl*> controls_;
    int tabOrder_ = 0;
    bool tabStop_ = true;
};
