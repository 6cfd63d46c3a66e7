/*
 * Reports start-up and shutdown to systemd through sd_notify.
 */
#include "SystemdNotify.h"

#include <systemd/sd-daemon.h>

namespace kov::appserver::SystemdNotify {

void ready(const QString& status) {
    // The 0 keeps NOTIFY_SOCKET set, for stopping().
    sd_notify(0, ("READY=1\nSTATUS=" + status.toUtf8()).constData());
}

void stopping() {
    sd_notify(0, "STOPPING=1");
}

}  // namespace kov::appserver::SystemdNotify
