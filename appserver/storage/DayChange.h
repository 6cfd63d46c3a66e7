// One validated change of FERIOPER, ready for storage.
#pragma once

#include "storage/DayRow.h"
#include "wire/ChangeLog.h"

namespace kov::appserver {

struct DayChange {
    wire::ChangeLog::Kind kind;
    DayRow oldRow;  // Modify and Delete: the values the client last read
    DayRow newRow;  // Insert and Modify
};

}  // namespace kov::appserver
