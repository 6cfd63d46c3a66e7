// Translation of Qt key events into the virtual-key codes and shift states the layer works with.
#pragma once

#include <Qt>

#include "core/Types.h"

class QKeyEvent;

namespace QtKeys {

struct TKeyStroke {
    Word key = 0;  // 0: the key has no virtual-key code and reaches the layer only as text
    TShiftState shift;
};

// Virtual-key code of a Qt key; 0 for keys the layer does not know.
Word VirtualKeyOf(int qtKey);
TShiftState ShiftOf(Qt::KeyboardModifiers modifiers);
// Backtab arrives from Qt as its own key: it is Tab with Shift, as a keyboard sends it.
TKeyStroke KeyStrokeOf(const QKeyEvent& event);

}  // namespace QtKeys
