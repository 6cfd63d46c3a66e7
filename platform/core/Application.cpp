/*
 * Actions run inside RunInput, which catches what they throw and then lets a modal form that has a
 * result finish. Nested calls share inputDepth_, and queued forms are deleted only when it is back
 * at zero, so a handler can release the form it runs in. The form pointers kept here are raw, and
 * FormDestroyed takes a form out of all of them.
 */
#include "Application.h"

#include <QDebug>
#include <algorithm>

#include "Form.h"
#include "UserServices.h"
#include "ViewSink.h"

TApplication::TApplication() : TComponent(nullptr) {
    // SetName calls Application() only for a component with an owner. The null owner matters here,
    // as that call would re-enter the static still being initialised.
    SetName(QStringLiteral("Application"));
}

TApplication& Application() {
    // Never destroyed: forms are freed by FreeAllForms before the process ends.
    static TApplication* app = new TApplication;
    return *app;
}

void TApplication::ActivateForm(TForm* form) {
    if (form == activeForm_) return;
    TForm* previous = activeForm_;
    activeForm_ = form;
    if (previous) RunInput([previous] { Fire(previous->OnDeactivate, previous); });
    if (!form) return;
    if (view_) view_->FormActivated(*form);
    form->Activated();
}

bool TApplication::AcceptsInput(const TForm& form) const {
    // With a modal form up, only the top of the stack counts; without one, a form must be visible.
    return modal_.empty() ? form.Visible() : modal_.back() == &form;
}

TApplication::TInputScope::~TInputScope() {
    if (--app_.inputDepth_ == 0) app_.DeleteReleased();
}

void TApplication::RunInput(const std::function<void()>& action) {
    TInputScope scope(*this);
    try {
        action();
    } catch (const std::exception& e) {
        HandleException(e);
    } catch (...) {
        HandleException(Exception(QStringLiteral("Erro desconhecido.")));
    }
    // Runs while the scope still counts, so a form released by the action still exists when
    // FinishModal is called on it.
    EndModalIfAsked();
}

void TApplication::HandleException(const std::exception& e) {
    if (dynamic_cast<const EAbort*>(&e)) return;
    ++errorsShown_;
    const auto* known = dynamic_cast<const Exception*>(&e);
    const QString text = known ? known->Message() : QString::fromUtf8(e.what());
    if (services_)
        services_->ShowMessage(TMsgKind::Error, text);
    else
        qWarning().noquote() << text;
}

void TApplication::EndModalIfAsked() {
    if (modal_.empty()) return;
    TForm* top = modal_.back();
    // RunInput below comes back to this function, and a form that reports ModalEnded is not
    // finished a second time.
    if (top->ModalResult() == mr::None || top->ModalEnded()) return;
    RunInput([top] { top->FinishModal(); });
}

void TApplication::RunModal(TForm& form) {
    if (modalRunner_) modalRunner_(form);
}

void TApplication::PushModal(TForm& form) {
    modal_.push_back(&form);
}

void TApplication::PopModal(TForm& form) {
    modal_.erase(std::remove(modal_.begin(), modal_.end(), &form), modal_.end());
}

void TApplication::QueueRelease(TForm& form) {
    if (std::find(released_.begin(), released_.end(), &form) == released_.end())
        released_.push_back(&form);
    // With no action running, no scope would end later to empty the queue, so the form is deleted
    // before this call returns.
    if (inputDepth_ == 0) DeleteReleased();
}

void TApplication::DeleteReleased() {
    while (!released_.empty()) {
        TForm* form = released_.back();
        // Taken off before the delete, as FormDestroyed may change the list meanwhile. The loop
        // reads the list afresh each time.
        released_.pop_back();
        delete form;
    }
}

void TApplication::FreeAllForms() {
    released_.clear();
    activeForm_ = nullptr;
    // The loop below ends because TComponent's destructor takes each deleted component out of its
    // owner's list.
    modal_.clear();
    while (!Components().empty()) delete Components().back();
}

void TApplication::FormShown(TForm& form) {
    if (view_) view_->FormShown(form);
}

void TApplication::FormHidden(TForm& form) {
    if (view_) view_->FormHidden(form);
    if (activeForm_ == &form) activeForm_ = nullptr;
}

void TApplication::FormDestroyed(TForm& form) {
    if (activeForm_ == &form) activeForm_ = nullptr;
    if (mainForm_ == &form) mainForm_ = nullptr;
    PopModal(form);
    released_.erase(std::remove(released_.begin(), released_.end(), &form), released_.end());
}

void TApplication::NotifyChanged(TControl& control, TProp prop) {
    if (view_ && !control.Loading()) view_->ControlChanged(control, prop);
}

void TApplication::NotifyDestroyed(TComponent& component) {
    if (view_) view_->ComponentDestroyed(component);
}

void TApplication::NotifyCursor(int cursor) {
    if (view_) view_->CursorChanged(cursor);
}
