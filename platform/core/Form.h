// Forms: the resource a form is built from, its handlers by name, focus moves, key dispatch,
// Show, ShowModal and Close.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "HandlerTable.h"
#include "WinControl.h"

class TForm : public TWinControl {
    KOV_CLASS(TForm)
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    // Builds the form from its resource and runs OnCreate (an exception there is shown, and the
    // form still exists). Application::CreateForm calls it after storing the reference.
    void Create();
    // The resource this form is built from; a derived form's resource inherits its base's.
    virtual QString ResourceName() const = 0;

    // Handlers by name, bound to events by the resource.
    const THandlerTable& Handlers() const { return handlers_; }

    TFormStyle FormStyle() const { return formStyle_; }
    int HelpContext() const { return helpContext_; }
    const QString& HelpFile() const { return helpFile_; }
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool v) { keyPreview_ = v; }

    bool Active() const;
    bool Modal() const { return modal_; }
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }
    // True once a modal form's OnClose has let it close; the modal runner then returns.
    bool ModalEnded() const { return modalEnded_; }

    TWinControl* ActiveControl() const { return activeControl_; }

    void Show();
    int ShowModal();
    void Hide();
    // Runs OnClose with the form's default action (hide); a modal form only notes the request,
    // and the close runs once the current handler has finished.
    void Close();
    // Deletes the form once the current event has finished.
    void Release();

    // Moves the input focus from the control last entered (A) to target (B). B becomes the
    // active control first; then A and each container of A that does not contain B get OnExit,
    // inner to outer; then each container of B that does not contain A gets OnEnter, outer to
    // inner, and B last. A move made by a handler of that chain, or an exception, ends the chain;
    // the nested move starts from the control whose handler was running (a control running its
    // own exit is not exited twice). On a form that is not active only the target is noted; the
    // chain runs at its next activation, from the control entered before.
    void FocusControl(TWinControl* target, TFocusReason reason);
    // Tab and Shift+Tab: the next tab stop in tab order, depth first, wrapping round the form.
    TWinControl* FindNextTabStop(const TWinControl* from, bool forward) const;

    // Input entry points, called inside the application's input boundary.
    void DispatchKeyDown(Word key, TShiftState shift);
    void DispatchChar(QChar key);
    // A key press that the form takes before its focused control (after its own OnKeyDown when
    // KeyPreview is on): true when it was taken. Here: the first control, depth first, that
    // takes the key as its shortcut is clicked; a control that can hold the focus (a radio
    // button) is focused first, any other leaves the focus where it is.
    virtual bool DialogKey(Word key, TShiftState shift);

    TNotifyEvent OnCreate;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnShow;
    TCloseEvent OnClose;

protected:
    // Registers a member function as the handler of that name, replacing a base form's.
    template <class T, class... Args>
    void RegisterHandler(const QString& name, void (T::*method)(Args...)) {
        T* self = static_cast<T*>(this);
        handlers_.Add(name, std::function<void(Args...)>([self, method](Args... args) {
                          (self->*method)(std::forward<Args>(args)...);
                      }));
    }
    // Points a member at the component of that name once the resource is loaded.
    template <class T>
    void Link(T*& field, const QString& name) {
        links_.push_back([this, &field, name] { field = FindAs<T>(*this, name); });
    }

private:
    friend class TApplication;
    // Called by the application when this form becomes the active form.
    void Activated();
    // Called by the application's input boundary when a modal close was asked for.
    void FinishModal();
    // Runs the pending focus chain, or enters the first tab stop when nothing has the focus.
    void EnterFocus();
    // When fromIsExiting, `from` is running its own exit handler: it is not exited a second time.
    void RunFocusChain(TWinControl* from, TWinControl* to, TFocusReason reason, bool fromIsExiting);
    void RunClose();

    THandlerTable handlers_;
    std::vector<std::function<void()>> links_;
    TFormStyle formStyle_ = TFormStyle::fsNormal;
    int helpContext_ = 0;
    QString helpFile_;
    bool keyPreview_ = false;
    bool modal_ = false;
    bool modalEnded_ = false;
    int modalResult_ = 0;
    // activeControl_ is where the focus is (or will be when the form is next active);
    // entered_ is the control whose focus chain last ran, the start of the next move.
    TWinControl* activeControl_ = nullptr;
    TWinControl* entered_ = nullptr;
    // While a focus chain runs: the control whose enter or exit handler is running, and which.
    TWinControl* chainCurrent_ = nullptr;
    bool chainExiting_ = false;
    int focusMoves_ = 0;
};
