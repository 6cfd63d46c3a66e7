/*
 * Translates colours and alignments between their resource spelling and their values by linear
 * search in small constant tables. Names must match exactly, including case, and an unknown name
 * raises EResourceError.
 */
#include "ResourceValues.h"

#include <array>
#include <utility>

#include "Exceptions.h"

namespace {

// Serves both directions, name to value and value to name. The size is written out, so a new
// colour also needs a larger count.
constexpr std::array<std::pair<const char*, TColor>, 15> kColors{{
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clBlue", clBlue},
    {"clWhite", clWhite},
    {"clMenu", clMenu},
    {"clWindow", clWindow},
    {"clWindowText", clWindowText},
    {"clBtnFace", clBtnFace},
    {"clInfoBk", clInfoBk},
}};

}  // namespace

TColor ColorFromResource(const QJsonValue& value) {
    // A number is taken as the colour value without a lookup.
    if (value.isDouble()) return static_cast<TColor>(value.toInteger());
    const QString name = value.toString();
    for (const auto& [n, c] : kColors)
        if (name == QLatin1String(n)) return c;
    throw EResourceError(QStringLiteral("Cor desconhecida: %1").arg(name));
}

QString ColorName(TColor color) {
    for (const auto& [n, c] : kColors)
        if (c == color) return QString::fromLatin1(n);
    // Pads to eight digits: 0x123456 gives "0x00123456". ColorFromResource does not accept that
    // text back, as it looks strings up by name only.
    return QStringLiteral("0x%1").arg(color, 8, 16, QLatin1Char('0'));
}

TAlign AlignFromResource(const QJsonValue& value) {
    static const std::array<std::pair<const char*, TAlign>, 6> kAligns{{
        {"alNone", TAlign::alNone},
        {"alTop", TAlign::alTop},
        {"alBottom", TAlign::alBottom},
        {"alLeft", TAlign::alLeft},
        {"alRight", TAlign::alRight},
        {"alClient", TAlign::alClient},
    }};
    const QString name = value.toString();
    for (const auto& [n, a] : kAligns)
        if (name == QLatin1String(n)) return a;
    throw EResourceError(QStringLiteral("Alinhamento desconhecido: %1").arg(name));
}
