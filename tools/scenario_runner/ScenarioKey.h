// A key as a scenario writes it: a key name ("Tab", "F12", "Left", "A", or a virtual-key number)
// after any of the modifiers "Shift+", "Ctrl+" and "Alt+" ("Shift+Tab", "Ctrl+Shift+F1").
#pragma once

#include <QMetaType>
#include <QString>
#include <optional>

#include "core/Types.h"

struct TScenarioKey {
    Word key = 0;
    TShiftState shift;

    // None for an unknown key name, an unknown modifier or a number outside 1 to 255.
    static std::optional<TScenarioKey> Parse(const QString& text);
    // The form Parse reads ("Shift+Tab"); a key without a name is written as its number.
    QString Name() const;
};

Q_DECLARE_METATYPE(TScenarioKey)
