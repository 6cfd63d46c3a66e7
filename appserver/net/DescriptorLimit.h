// The process's limit on open files, which bounds the connections it can hold.
#pragma once

#include <QtGlobal>

namespace kov::appserver {

class DescriptorLimit {
public:
    // Raises the soft limit towards `wanted` (never past the hard limit) and returns the limit
    // in force afterwards.
    static qint64 raiseTo(qint64 wanted);
};

}  // namespace kov::appserver
