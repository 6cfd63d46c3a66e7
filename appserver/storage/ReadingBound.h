// How many rows one reading of days or of history hands over at most.
#pragma once

#include <QtGlobal>

namespace kov::appserver {

// A fetch answers at most this many rows, some 4 MB of days: an operator's every day for 270
// years, while the screen shows 31. A reading asks the database for one row more than this, so
// that its caller knows there are more and refuses the reading instead of answering in part.
inline constexpr qint64 kMostRowsPerReading = 100000;

}  // namespace kov::appserver
