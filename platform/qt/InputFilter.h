// The one way user input from Qt reaches the layer. Installed on the application, it sees every
// event before any widget does: key presses in the layer's windows become UserInput::KeyDown and
// UserInput::Char, mouse input on a control's widget goes to its binding, a window's close button
// asks its form to close; each is swallowed, so Qt never edits, toggles or moves anything itself.
// Events of the service dialogs (messages, questions, the picker) pass untouched.
#pragma once

#include <QObject>

class QKeyEvent;
class QMouseEvent;
class QWidget;
class TForm;
class TQtView;

class TInputFilter : public QObject {
    Q_OBJECT
public:
    explicit TInputFilter(TQtView& view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Key(QWidget& widget, QKeyEvent& event);
    bool Mouse(QWidget& widget, QMouseEvent& event);
    bool Drag(QWidget& widget, QMouseEvent& event);
    bool Close(QObject& watched, QEvent& event);
    void Activate(TForm* form);

    TQtView& view_;
};
