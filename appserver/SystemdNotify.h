// Tells systemd (Type=notify) how the service stands. Without a notification socket (started by
// hand, by tests) every call does nothing.
#pragma once

#include <QString>

namespace kov::appserver::SystemdNotify {

// The database is open and migrated and the port is listening: clients may come.
void ready(const QString& status);
void stopping();

}  // namespace kov::appserver::SystemdNotify
