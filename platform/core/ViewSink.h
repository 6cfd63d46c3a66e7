// What the platform layer tells a view (the Qt skin, or nothing when headless). Every change of a
// control's visible state is announced at once; the view renders it and never keeps state of its
// own.
#pragma once

class TComponent;
class TControl;
class TForm;

// The aspects of a control whose change is announced.
enum class TProp {
    Bounds,
    Text,
    Enabled,
    Visible,
    Color,
    Font,
    Hint,
    Focus,
    Checked,
    Value,    // position of a progress bar, date of a calendar, and the like
    Content,  // anything else drawn inside the control (marks of a calendar, items)
    Parent,
};

class TViewSink {
public:
    virtual ~TViewSink() = default;
    virtual void ControlChanged(TControl& control, TProp prop) = 0;
    virtual void FormShown(TForm& form) = 0;
    virtual void FormHidden(TForm& form) = 0;
    virtual void FormActivated(TForm& form) = 0;
    virtual void ComponentDestroyed(TComponent& component) = 0;
    virtual void CursorChanged(int cursor) = 0;
};
