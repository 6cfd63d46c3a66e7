// The host's version, as --version and the About box show it.
#pragma once

#include <QString>

#ifndef KOV_VERSION
#define KOV_VERSION "1.0.0"
#endif

inline QString HostVersion() {
    return QStringLiteral(KOV_VERSION);
}
