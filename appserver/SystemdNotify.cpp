/*
 * Sends state lines to systemd through libsystemd and reads its watchdog period. The leading 0 in
 * each call leaves the environment variables in place, so later calls still find them.
 */
#include "SystemdNotify.h"

#include <systemd/sd-daemon.h>

namespace kov::appserver::SystemdNotify {

void ready(const QString& status) {
    sd_notify(0, ("READY=1\nSTATUS=" + status.toUtf8()).constData());
}

void stopping() {
    sd_notify(0, "STOPPING=1");
}

std::chrono::microseconds watchdogInterval() {
    uint64_t usec = 0;
    if (sd_watchdog_enabled(0, &usec) <= 0) return std::chrono::microseconds(0);
    return std::chrono::microseconds(qint64(usec));
}

void watchdog() {
    sd_notify(0, "WATCHDOG=1");
}

}  // namespace kov::appserver::SystemdNotify
