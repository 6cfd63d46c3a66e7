// Tells systemd (Type=notify) how the service stands. Without a notification socket (started by
// hand, by tests) every call does nothing.
#pragma once

#include <QString>
#include <chrono>

namespace kov::appserver::SystemdNotify {

// The database is open and migrated and the port is listening: clients may come.
void ready(const QString& status);
void stopping();
// The interval systemd's watchdog expects a ping within (WATCHDOG_USEC), zero when it expects none.
std::chrono::microseconds watchdogInterval();
void watchdog();

}  // namespace kov::appserver::SystemdNotify
