/*
 * Construction sets the hourglass; destruction sets the default cursor, not the earlier one.
 */
#include "HourGlassCursor.h"

#include "core/Screen.h"
#include "core/Types.h"

THourGlassCursor::THourGlassCursor() {
    Screen().SetCursor(cr::HourGlass);
}

THourGlassCursor::~THourGlassCursor() {
    Screen().SetCursor(cr::Default);
}
