// The application object: owns every form, knows the active form and the modal stack, and is the
// input boundary where every exception that a user action raises ends.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "Component.h"
#include "Exceptions.h"

class TForm;
class TControl;
class TUserServices;
class TViewSink;
enum class TProp;

class TApplication : public TComponent {
    KOV_CLASS(TApplication)
public:
    TApplication();

    // Creates a form owned by the application, stores it in ref, then builds it and runs its
    // OnCreate. A form whose resource cannot be loaded is deleted and the error passes on.
    template <class T>
    void CreateForm(T*& ref) {
        T* form = new T(this);
        ref = form;
        try {
            form->Create();
        } catch (...) {
            ref = nullptr;
            delete form;
            throw;
        }
    }

    // The host's main window, over which the busy animation shows.
    TForm* MainForm() const { return mainForm_; }
    void SetMainForm(TForm* form) { mainForm_ = form; }

    TForm* ActiveForm() const { return activeForm_; }
    // Makes the form the active one and runs its OnActivate and pending focus moves; a null form
    // leaves no form active. A form that is already active is left alone.
    void ActivateForm(TForm* form);
    // Forms that take input now: the top modal form, or every form when none is modal.
    bool AcceptsInput(const TForm& form) const;
    const std::vector<TForm*>& ModalStack() const { return modal_; }

    // The input boundary. Runs the action; any exception goes to HandleException. When the
    // outermost action ends, forms released meanwhile are deleted.
    void RunInput(const std::function<void()>& action);
    // A silent abort is dropped; anything else is shown once as an error with its text.
    void HandleException(const std::exception& e);
    // How many errors HandleException has shown so far (a tool run without a person facing it
    // tells by it whether what it ran failed).
    int ErrorsShown() const { return errorsShown_; }

    // Who faces the user (view or robot), and who renders. Either may be absent.
    TUserServices* Services() const { return services_; }
    void SetServices(TUserServices* services) { services_ = services; }
    TViewSink* View() const { return view_; }
    void SetView(TViewSink* view) { view_ = view; }

    // The loop of a modal form: it returns once the form's ModalEnded() is true.
    using ModalRunner = std::function<void(TForm&)>;
    void SetModalRunner(ModalRunner runner) { modalRunner_ = std::move(runner); }

    // Deletes every form, for a clean shutdown of the host or of a test.
    void FreeAllForms();

    // Announcements from the components to the view.
    void NotifyChanged(TControl& control, TProp prop);
    void NotifyDestroyed(TComponent& component);
    void NotifyCursor(int cursor);

private:
    friend class TForm;
    // Counts as an input action for as long as it lives: forms released meanwhile wait for it.
    class TInputScope {
    public:
        explicit TInputScope(TApplication& app) : app_(app) { ++app_.inputDepth_; }
        ~TInputScope();
        TInputScope(const TInputScope&) = delete;
        TInputScope& operator=(const TInputScope&) = delete;

    private:
        TApplication& app_;
    };
    void FormShown(TForm& form);
    void FormHidden(TForm& form);
    void FormDestroyed(TForm& form);
    void PushModal(TForm& form);
    void PopModal(TForm& form);
    void RunModal(TForm& form);
    void QueueRelease(TForm& form);
    void EndModalIfAsked();
    void DeleteReleased();

    TForm* mainForm_ = nullptr;
    TForm* activeForm_ = nullptr;
    std::vector<TForm*> modal_;
    std::vector<TForm*> released_;
    TUserServices* services_ = nullptr;
    TViewSink* view_ = nullptr;
    ModalRunner modalRunner_;
    int inputDepth_ = 0;
    int errorsShown_ = 0;
};

TApplication& Application();
