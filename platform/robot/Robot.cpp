/*
 * Plays the user's part for a test: actions go out through UserInput, and what the application
 * shows or asks comes back through the service methods. Answers, picks and modal scripts wait in
 * queues, so a test must add them before the action that needs them. Each request takes the front
 * entry, and an empty queue records a failure and gives a neutral result instead of blocking.
 */
#include "Robot.h"

#include "core/Application.h"
#include "core/Control.h"
#include "core/Form.h"
#include "core/UserInput.h"
#include "core/WinControl.h"

TRobot::TRobot() {
    Application().SetServices(this);
    Application().SetModalRunner([this](TForm& form) { RunModal(form); });
}

TRobot::~TRobot() {
    // The services are removed only while they are still this robot, so another object installed
    // since then stays in place.
    if (Application().Services() == this) Application().SetServices(nullptr);
    Application().SetModalRunner(nullptr);
}

void TRobot::Refused(const QString& what) {
    failures_ << QStringLiteral("refused: %1").arg(what);
}

void TRobot::Activate(TForm& form) {
    if (!UserInput::Activate(form)) Refused(QStringLiteral("activate %1").arg(form.Name()));
}

void TRobot::Focus(TWinControl& control) {
    if (!UserInput::FocusByMouse(control)) Refused(QStringLiteral("focus %1").arg(control.Name()));
}

void TRobot::Type(const QString& text) {
    if (!UserInput::TypeText(text)) Refused(QStringLiteral("type \"%1\"").arg(text));
}

void TRobot::Key(Word key, TShiftState shift) {
    if (!UserInput::KeyDown(key, shift)) Refused(QStringLiteral("key %1").arg(key));
}

void TRobot::Click(TControl& control) {
    if (!UserInput::Click(control)) Refused(QStringLiteral("click %1").arg(control.Name()));
}

void TRobot::DblClick(TControl& control) {
    if (!UserInput::DblClick(control))
        Refused(QStringLiteral("double-click %1").arg(control.Name()));
}

void TRobot::Gesture(TForm& form, const std::function<void()>& gesture, const QString& what) {
    if (!UserInput::Gesture(form, gesture)) Refused(what);
}

void TRobot::OnModal(const QString& formClass, std::function<void(TForm&)> script) {
    scripts_[formClass].push_back(std::move(script));
}

// Scripts are queued per class name, and forms of one class take them in the order they were
// added. With none left the form is not driven at all.
void TRobot::RunModal(TForm& form) {
    auto& queue = scripts_[form.ClassName()];
    if (queue.empty()) {
        failures_ << QStringLiteral("modal form %1 opened with no script").arg(form.ClassName());
        return;
    }
    // The script leaves the queue before it runs, because it may itself open a form of the same
    // class, which must get the next script.
    auto script = std::move(queue.front());
    queue.pop_front();
    script(form);
    if (!form.ModalEnded())
        failures_ << QStringLiteral("modal form %1 left open by its script").arg(form.ClassName());
}

// Empties what was recorded, but keeps queued answers, picks and scripts, as well as the current
// busy depth and connecting state, which describe what is still running.
void TRobot::ClearRecords() {
    messages_.clear();
    questions_.clear();
    pickLists_.clear();
    busyKinds_.clear();
    reconnects_ = 0;
    help_.clear();
    failures_.clear();
}

void TRobot::ShowMessage(TMsgKind kind, const QString& text) {
    messages_.push_back({kind, text});
}

// With no answer queued the question counts as closed, with 0, and is still recorded in
// Questions() beside the failure.
int TRobot::Ask(const QString& text, TMsgDlgType type, const QStringList& buttons) {
    int answer = 0;
    if (answers_.empty()) {
        failures_ << QStringLiteral("question with no answer scripted: %1").arg(text);
    } else {
        answer = answers_.front();
        answers_.pop_front();
    }
    questions_.push_back({text, buttons, answer, type});
    return answer;
}

int TRobot::PickRow(const QString& title, const QStringList& columns,
                    const QList<QStringList>& rows) {
    pickLists_.push_back({title, columns, rows});
    if (picks_.empty()) {
        failures_ << QStringLiteral("search list with no pick scripted: %1").arg(title);
        return -1;
    }
    const int row = picks_.front();
    picks_.pop_front();
    // The pick is used up even when it is out of range. With 3 rows, 0 to 2 are returned, 3
    // records a failure and gives -1, and a queued -1 passes through as a plain close.
    if (row >= rows.size()) {
        failures_ << QStringLiteral("search list %1 has no row %2").arg(title).arg(row);
        return -1;
    }
    return row;
}

// A fetch inside a save leaves kinds 1, 6 and depth 2; two stops bring the depth to 0, but the
// kinds stay recorded.
void TRobot::BusyStarted(TForm*, int kind) {
    busyKinds_.push_back(kind);
    ++busyDepth_;
}

void TRobot::BusyStopped() {
    if (busyDepth_ > 0) --busyDepth_;
}

void TRobot::BusyConnecting(bool connecting) {
    // Only the start of a reconnection counts; the call with false just clears the state.
    if (connecting) ++reconnects_;
    connecting_ = connecting;
}

void TRobot::ShowHelp(const QString& helpFile, int topic) {
    help_.emplace_back(helpFile, topic);
}
