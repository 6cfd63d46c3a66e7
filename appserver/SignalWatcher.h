// Turns SIGTERM and SIGINT into a Qt signal on the main thread (the self-pipe pattern).
#pragma once

#include <QObject>

class QSocketNotifier;

namespace kov::appserver {

// One instance per process: the POSIX handler writes a byte to a socket pair, which the
// notifier reads on the event loop, where anything may be done safely.
class SignalWatcher : public QObject {
    Q_OBJECT
public:
    explicit SignalWatcher(QObject* parent = nullptr);
    ~SignalWatcher() override;

signals:
    void terminationRequested(int signalNumber);

private:
    static void handle(int signalNumber);
    void drain();

    QSocketNotifier* m_notifier = nullptr;
};

}  // namespace kov::appserver
