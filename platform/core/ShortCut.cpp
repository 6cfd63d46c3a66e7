/*
 * Turns text or a caption's accelerator into a key and modifier set, and compares that with key
 * presses. Parse and OfCaption share one key lookup, where 0 means no key, and Matches relies on
 * the same convention.
 */
#include "ShortCut.h"

#include <QStringList>

namespace {

// Masks out the mouse-button flags, which share TShiftState with the modifiers.
constexpr TShiftState kModifiers = TShiftFlag::ssShift | TShiftFlag::ssAlt | TShiftFlag::ssCtrl;

Word KeyOfName(const QString& name) {
    const QString upper = name.toUpper();
    if (upper.size() == 1 && (upper[0].isDigit() || (upper[0] >= 'A' && upper[0] <= 'Z')))
        return upper[0].unicode();
    if (upper.startsWith(QLatin1Char('F'))) {
        bool ok = false;
        const int n = upper.mid(1).toInt(&ok);
        // The function key codes are consecutive: "F5" gives 112 + 5 - 1 = 116. A lone "F" has
        // already returned as a letter.
        if (ok && n >= 1 && n <= 12) return Word(vk::F1 + n - 1);
    }
    return 0;
}

}  // namespace

TShortCut TShortCut::Parse(const QString& text) {
    TShortCut result;
    const QStringList parts = text.split(QLatin1Char('+'), Qt::SkipEmptyParts);
    for (const QString& raw : parts) {
        const QString part = raw.trimmed();
        if (part.compare(QLatin1String("Ctrl"), Qt::CaseInsensitive) == 0)
            result.shift |= TShiftFlag::ssCtrl;
        else if (part.compare(QLatin1String("Shift"), Qt::CaseInsensitive) == 0)
            result.shift |= TShiftFlag::ssShift;
        else if (part.compare(QLatin1String("Alt"), Qt::CaseInsensitive) == 0)
            result.shift |= TShiftFlag::ssAlt;
        else if (result.key != 0 || (result.key = KeyOfName(part)) == 0)
            return {};
    }
    return result;
}

TShortCut TShortCut::OfCaption(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            // Steps over both characters of "&&", so the second is not taken for an accelerator
            // mark.
            ++i;
            continue;
        }
        const Word key = KeyOfName(QString(caption[i + 1]));
        return key == 0 ? TShortCut{} : TShortCut{key, TShiftFlag::ssAlt};
    }
    return {};
}

QString TShortCut::TextOfCaption(const QString& caption) {
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // Skipping the mark copies the next character unexamined, which turns "&&" into "&"; a
        // lone "&" at the end is kept.
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;
        text += caption[i];
    }
    return text;
}

bool TShortCut::Matches(Word pressed, TShiftState pressedShift) const {
    // Modifiers must match exactly, so Ctrl+A does not answer to Ctrl+Shift+A.
    return key != 0 && pressed == key && (pressedShift & kModifiers) == shift;
}
