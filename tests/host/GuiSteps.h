// A person at the host, as a list of steps: each waits until its condition holds and no server
// call is running, then acts with real key and mouse events on whatever has Qt's focus. The steps
// run from a timer, so that they go on inside the modal loops that the actions open (a dialog
// opened by one step is answered by the next). A step that waits too long fails the run and closes
// the windows so that the host ends.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <vector>

class QWidget;

class TGuiSteps : public QObject {
public:
    using TCondition = std::function<bool()>;
    using TAction = std::function<void()>;

    void Then(const QString& name, TCondition ready, TAction act);
    // Starts once the host's event loop runs; every step must be ready within the time given.
    void Start(int stepTimeoutMs = 15000);
    bool Done() const { return next_ >= steps_.size() && failure_.isEmpty(); }
    const QString& Failure() const { return failure_; }

    // What a key typed now reaches: an open menu, else the focused widget of the active modal
    // window or of the application.
    static QWidget* KeyTarget();
    static void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static void Type(const QString& text);
    // The visible top-level window with that object name, or a modal dialog with that title.
    static QWidget* Window(const QString& objectName);
    static QWidget* ModalTitled(const QString& title);
    // Whether the busy animation shows, that is, a server call is waiting for its answer.
    static bool CallRunning();

private:
    struct TStep {
        QString name;
        TCondition ready;
        TAction act;
    };
    void Tick();
    void Fail(const QString& why);

    std::vector<TStep> steps_;
    size_t next_ = 0;
    int waitedMs_ = 0;
    int timeoutMs_ = 0;
    QString failure_;
    QTimer timer_;
};
