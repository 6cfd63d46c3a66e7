/*
 * Polls a list of steps from a repeating timer and runs a step's action from the event loop once
 * its condition holds. Tick looks at one step at a time, the one at next_, and hands its action to
 * a zero-delay timer; the static helpers look up Qt's current windows and focus afresh. A timeout
 * or a standard exception from an action ends in Fail, and the text it leaves in failure_ stops
 * later ticks. Queue the steps before Start, because a tick that finds none left stops the timer.
 */
#include "GuiSteps.h"

#include <QApplication>
#include <QDialog>
#include <QMenuBar>
#include <QTest>
#include <QWidget>
#include <stdexcept>

namespace {

constexpr int kTickMs = 20;

}  // namespace

void TGuiSteps::Then(const QString& name, TCondition ready, TAction act) {
    steps_.push_back({name, std::move(ready), std::move(act)});
}

void TGuiSteps::Start(int stepTimeoutMs) {
    timeoutMs_ = stepTimeoutMs;
    // Call this once per object: a second call would add a second connection, and waiting time
    // would count twice as fast.
    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    timer_.start(kTickMs);
}

// The step is taken off the list before it acts, and acts from a timer of its own (Qt fires no
// timer again while its slot runs), so that ticks inside the modal loop it opens run the steps
// after it.
void TGuiSteps::Tick() {
    if (next_ >= steps_.size() || !failure_.isEmpty()) {
        timer_.stop();
        return;
    }
    TStep& step = steps_[next_];
    if (CallRunning() || !step.ready()) {
        // Waiting is counted in ticks, not by the clock, and ticks during a server call count too.
        // With a limit of 15000 the 750th waiting tick reaches 15000 and still passes; the 751st
        // makes 15020 and fails.
        waitedMs_ += kTickMs;
        if (waitedMs_ > timeoutMs_) Fail(QStringLiteral("timed out waiting for: ") + step.name);
        return;
    }
    waitedMs_ = 0;
    // Copies, because the action runs after this call has returned, and a step added meanwhile
    // could move the vector's elements.
    const TAction act = step.act;
    const QString name = step.name;
    ++next_;
    QTimer::singleShot(0, this, [this, act, name] {
        try {
            act();
        } catch (const std::exception& e) {
            Fail(name + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        }
    });
}

// A server call waits in a local loop that takes no input from the window system; keys that a
// test sends straight to the widgets would still get in, so no step acts until it is over.
bool TGuiSteps::CallRunning() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (QWidget* busy = window->findChild<QWidget*>(QStringLiteral("busyOverlay")))
            if (busy->isVisible()) return true;
    return false;
}

void TGuiSteps::Fail(const QString& why) {
    const auto describe = [](const QWidget* w) {
        return w ? QStringLiteral("%1 %2 \"%3\"")
                       .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
                            w->windowTitle())
                 : QStringLiteral("none");
    };
    // Described before any window is closed, since closing changes the focus and the active
    // window.
    failure_ =
        QStringLiteral("%1 (active window %2, focus %3, modal %4)")
            .arg(why, describe(QApplication::activeWindow()), describe(QApplication::focusWidget()),
                 describe(QApplication::activeModalWidget()));
    if (QWidget* host = Window(QStringLiteral("hostWindow")))
        if (auto* bar = host->findChild<QMenuBar*>()) {
            QStringList menus;
            for (QAction* action : bar->actions())
                if (action->isVisible()) menus << action->text();
            failure_ += QStringLiteral(" menus: ") + menus.join(QLatin1Char('|'));
        }
    timer_.stop();
    // Dialogs are rejected first so that their modal loops can return to the actions that opened
    // them.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible())
            dialog->reject();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible()) window->close();
}

QWidget* TGuiSteps::KeyTarget() {
    if (QWidget* popup = QApplication::activePopupWidget()) return popup;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal->focusWidget() ? modal->focusWidget() : modal;
    if (QWidget* focused = QApplication::focusWidget()) return focused;
    if (QWidget* active = QApplication::activeWindow()) return active;
    return Window(QStringLiteral("hostWindow"));
}

void TGuiSteps::Key(int key, Qt::KeyboardModifiers modifiers) {
    QWidget* target = KeyTarget();
    if (!target) throw std::runtime_error("no window takes keys");
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
}

void TGuiSteps::Type(const QString& text) {
    for (QChar ch : text) {
        // For plain Latin letters Qt's key code is the upper-case code point: 'a' gives Key_A
        // without Shift, 'A' gives Key_A with it.
        const auto key = static_cast<Qt::Key>(ch.toUpper().unicode());
        const Qt::KeyboardModifiers modifiers = ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        // Looked up for each character, since the one before may have moved the focus or opened a
        // popup.
        QWidget* target = KeyTarget();
        if (!target) throw std::runtime_error("no window takes keys");
        QTest::sendKeyEvent(QTest::Click, target, key, QString(ch), modifiers);
    }
}

QWidget* TGuiSteps::Window(const QString& objectName) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->objectName() == objectName) return window;
    return nullptr;
}

QWidget* TGuiSteps::ModalTitled(const QString& title) {
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->windowTitle() == title ? modal : nullptr;
}
