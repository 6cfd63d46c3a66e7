#include "InputFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QWidget>

#include "ControlWidget.h"
#include "KeyMapping.h"
#include "QtView.h"
#include "core/Application.h"
#include "core/Control.h"
#include "core/Form.h"
#include "core/UserInput.h"

TInputFilter::TInputFilter(TQtView& view) : view_(view) {}

bool TInputFilter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (!watched->isWidgetType()) return false;
            return Key(*static_cast<QWidget*>(watched), *static_cast<QKeyEvent*>(event));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            if (!watched->isWidgetType()) return false;
            return Mouse(*static_cast<QWidget*>(watched), *static_cast<QMouseEvent*>(event));
        case QEvent::MouseMove:
            if (!watched->isWidgetType()) return false;
            return Drag(*static_cast<QWidget*>(watched), *static_cast<QMouseEvent*>(event));
        case QEvent::Close:
            return Close(*watched, *event);
        default:
            return false;
    }
}

// Tab is sent as a key only: its character would reach the control that the key just focused.
// A menu bar and its menus keep their own keys (moving between menus, choosing an item), and a
// key with Ctrl, Alt or Meta types nothing: it is a command, a menu's accelerator or a shortcut.
bool TInputFilter::Key(QWidget& widget, QKeyEvent& event) {
    if (!view_.IsLayerWindow(widget.window())) return false;
    if (qobject_cast<QMenuBar*>(&widget) || qobject_cast<QMenu*>(&widget) ||
        QApplication::activePopupWidget())
        return false;
    if (event.type() == QEvent::KeyRelease) return true;
    const QtKeys::TKeyStroke stroke = QtKeys::KeyStrokeOf(event);
    if (stroke.key != 0) UserInput::KeyDown(stroke.key, stroke.shift);
    const bool typesText =
        !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (typesText)
        for (QChar ch : event.text())
            if (ch != QLatin1Char('\t')) UserInput::Char(ch);
    view_.SyncFocus();
    return true;
}

bool TInputFilter::Drag(QWidget& widget, QMouseEvent& event) {
    if (event.buttons() == Qt::NoButton) return false;
    TControlWidget* binding = view_.BindingOfWidget(&widget);
    if (!binding) return false;
    const bool taken = binding->MouseMove(widget, event);
    if (taken) view_.SyncFocus();
    return taken;
}

// A press into a form that is not active activates that form first, as clicking into a window
// does: on one of its controls, or on its window's frame (a subwindow's title bar), which Qt then
// handles as usual.
bool TInputFilter::Mouse(QWidget& widget, QMouseEvent& event) {
    const bool press = event.type() == QEvent::MouseButtonPress;
    TControlWidget* binding = view_.BindingOfWidget(&widget);
    if (!binding) {
        if (press) Activate(view_.FormOfFrame(&widget));
        return false;
    }
    if (press) {
        Activate(binding->Control().ParentForm());
        binding = view_.BindingOfWidget(&widget);
        if (!binding) return true;
    }
    bool swallowed = true;
    switch (event.type()) {
        case QEvent::MouseButtonPress:
            swallowed = binding->MousePress(widget, event);
            break;
        case QEvent::MouseButtonRelease:
            swallowed = binding->MouseRelease(widget, event);
            break;
        default:
            swallowed = binding->MouseDoubleClick(widget, event);
            break;
    }
    view_.SyncFocus();
    return swallowed;
}

// The main form stands for the host's window, which is never activated by a press.
void TInputFilter::Activate(TForm* form) {
    if (!form || form->Active() || form == Application().MainForm()) return;
    if (!Application().AcceptsInput(*form)) return;
    Application().RunInput([form] { Application().ActivateForm(form); });
}

bool TInputFilter::Close(QObject& watched, QEvent& event) {
    TForm* form = view_.FormOfFrame(&watched);
    if (!form) return false;
    event.ignore();
    UserInput::Gesture(*form, [form] { form->Close(); });
    return true;
}
