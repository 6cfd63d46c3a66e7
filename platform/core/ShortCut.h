// Key combinations written as text, as resources and menus give them: "Ctrl+Shift+A", "F2",
// "Alt+O". The modifiers are Ctrl, Shift and Alt; the key a letter, a digit or F1 to F12.
#pragma once

#include <QString>

#include "Types.h"

struct TShortCut {
    Word key = 0;
    TShiftState shift;

    // An empty or unreadable text gives no shortcut (key 0).
    static TShortCut Parse(const QString& text);
    // The accelerator of a caption ("C&onfirmar" gives Alt+O); none without one.
    static TShortCut OfCaption(const QString& caption);
    // A caption as it reads: "&" accelerator marks dropped, "&&" read as one "&".
    static QString TextOfCaption(const QString& caption);
    // Whether a key press is this combination (mouse-button states aside).
    bool Matches(Word pressed, TShiftState pressedShift) const;
    bool IsEmpty() const { return key == 0; }
};
