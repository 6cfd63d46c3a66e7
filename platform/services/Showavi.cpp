/*
 * Counts nested starts in a process-wide depth and passes each start, and each stop that has a
 * start to undo, to the application's services if there are any.
 */
#include "Showavi.h"

#include "core/Application.h"
#include "core/UserServices.h"

namespace Showavi {

namespace {

int depth = 0;

}  // namespace

void ActiveShowAvi(TForm* over, TShowAvi kind) {
    ++depth;
    if (TUserServices* services = Application().Services())
        services->BusyStarted(over, static_cast<int>(kind));
}

void DeactiveShowAvi() {
    if (depth == 0) return;
    --depth;
    if (TUserServices* services = Application().Services()) services->BusyStopped();
}

int Depth() {
    return depth;
}

}  // namespace Showavi
