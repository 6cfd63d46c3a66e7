// A static caption; it never takes the focus. FocusControl names the control that its
// accelerator would focus.
#pragma once

#include "core/Control.h"

class TWinControl;

class TLabel : public TControl {
    KOV_CLASS(TLabel)
public:
    explicit TLabel(TComponent* owner);

    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v);

    // The control of the same owner named by FocusControlName(); null when none is named or
    // the name no longer finds a windowed control.
    TWinControl* FocusControl() const;
    const QString& FocusControlName() const { return focusControl_; }
    void SetFocusControlName(const QString& name) { focusControl_ = name; }

private:
    bool autoSize_ = true;
    bool transparent_ = false;
    bool wordWrap_ = false;
    QString focusControl_;
};
