// Only write() happens in the handler: it is async-signal-safe.
#include "SignalWatcher.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>

namespace kov::appserver {

namespace {

// Element 0 is the end the handler writes, element 1 the end drain() reads; -1 means no instance
// exists. They live at file scope because a POSIX handler receives no object pointer.
int g_pipe[2] = {-1, -1};

}  // namespace

SignalWatcher::SignalWatcher(QObject* parent) : QObject(parent) {
    Q_ASSERT_X(g_pipe[0] < 0, "SignalWatcher", "only one instance per process");
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_pipe) != 0)
        qFatal("SignalWatcher: socketpair failed");
    m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalWatcher::drain);
    // The handlers go in last, so handle() always finds an open descriptor. SA_RESTART resumes
    // interrupted slow system calls where the platform allows it.
    struct sigaction action = {};
    action.sa_handler = &SignalWatcher::handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : {SIGTERM, SIGINT}) ::sigaction(number, &action, nullptr);
}

// The default actions return before the descriptors close; in the other order a signal could write
// to a closed or reused descriptor.
SignalWatcher::~SignalWatcher() {
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    for (int number : {SIGTERM, SIGINT}) ::sigaction(number, &action, nullptr);
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void SignalWatcher::handle(int signalNumber) {
    const char byte = static_cast<char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[0], &byte, 1);
}

void SignalWatcher::drain() {
    char byte = 0;
    if (::read(g_pipe[1], &byte, 1) == 1)
        emit terminationRequested(static_cast<unsigned char>(byte));
}

}  // namespace kov::appserver
