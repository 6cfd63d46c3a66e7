/*
 * Converts between the written form of a key and its code with shift flags. Parse looks up the
 * parts before the last as modifiers and gives the last to KeyCode, while Name puts the modifiers
 * in front of what KeyName returns. Both directions share the two tables, and comparisons are
 * case-sensitive.
 */
#include "ScenarioKey.h"

#include <QStringList>
#include <array>
#include <utility>

#include "core/UserInput.h"

namespace {

// KeyName takes the first entry with a matching code, so vk::Return is written "Enter" and
// vk::Escape "Escape". The aliases "Return" and "Esc" must stay behind those entries.
constexpr std::array<std::pair<const char*, Word>, 17> kNamedKeys{{
    {"Backspace", vk::Back},
    {"Tab", vk::Tab},
    {"Enter", vk::Return},
    {"Escape", vk::Escape},
    {"Space", vk::Space},
    {"PageUp", 33},
    {"PageDown", 34},
    {"End", 35},
    {"Home", 36},
    {"Left", vk::Left},
    {"Up", vk::Up},
    {"Right", vk::Right},
    {"Down", vk::Down},
    {"Insert", 45},
    {"Delete", vk::Delete},
    {"Return", vk::Return},
    {"Esc", vk::Escape},
}};

constexpr std::array<std::pair<const char*, TShiftFlag>, 3> kModifiers{{
    {"Shift", TShiftFlag::ssShift},
    {"Ctrl", TShiftFlag::ssCtrl},
    {"Alt", TShiftFlag::ssAlt},
}};

constexpr Word kF1 = vk::F1;
constexpr int kFunctionKeys = 12;

std::optional<Word> KeyCode(const QString& name) {
    for (const auto& [n, code] : kNamedKeys)
        if (name == QLatin1String(n)) return code;
    if (name.size() > 1 && name[0] == 'F') {
        bool ok = false;
        const int n = name.mid(1).toInt(&ok);
        // "F12" gives kF1 + 11. "F13" fails here and in the attempts below, so it names no key.
        if (ok && n >= 1 && n <= kFunctionKeys) return static_cast<Word>(kF1 + n - 1);
    }
    // A digit is tried as a character first: "5" counts as key number 5 only when KeyCodeOf gives
    // 0.
    if (name.size() == 1) {
        const Word code = UserInput::KeyCodeOf(name[0]);
        if (code != 0) return code;
    }
    bool ok = false;
    const int number = name.toInt(&ok);
    if (ok && number >= 1 && number <= 255) return static_cast<Word>(number);
    return std::nullopt;
}

std::optional<TShiftFlag> Modifier(const QString& name) {
    for (const auto& [n, flag] : kModifiers)
        if (name == QLatin1String(n)) return flag;
    return std::nullopt;
}

QString KeyName(Word key) {
    for (const auto& [n, code] : kNamedKeys)
        if (code == key) return QString::fromLatin1(n);
    if (key >= kF1 && key < kF1 + kFunctionKeys) return QStringLiteral("F%1").arg(key - kF1 + 1);
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return QString(QChar(key));
    return QString::number(key);
}

}  // namespace

std::optional<TScenarioKey> TScenarioKey::Parse(const QString& text) {
    // "+" alone names no key here; the last part is the key, the parts before it modifiers.
    const QStringList parts = text.split('+');
    TScenarioKey result;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const auto flag = Modifier(parts[i]);
        if (!flag) return std::nullopt;
        result.shift |= *flag;
    }
    // split() yields at least one part, so last() has something to read; "Shift+" leaves an empty
    // one, which is rejected.
    const auto code = KeyCode(parts.last());
    if (!code) return std::nullopt;
    result.key = *code;
    return result;
}

QString TScenarioKey::Name() const {
    QString name;
    // Modifiers come out in table order: "Ctrl+Shift+F1" is written back as "Shift+Ctrl+F1".
    for (const auto& [n, flag] : kModifiers)
        if (shift.testFlag(flag)) name += QString::fromLatin1(n) + '+';
    return name + KeyName(key);
}
