#include "Appearance.h"

#include <QApplication>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "core/Font.h"
#include "core/ShortCut.h"

namespace QtAppearance {

namespace {

// System colour indices as the form resources number them, with the palette role standing for each.
constexpr std::array<std::pair<int, QPalette::ColorRole>, 20> kSystemColors{{
    {0, QPalette::Dark},              // scroll bar
    {1, QPalette::Window},            // desktop background
    {2, QPalette::Highlight},         // active caption
    {3, QPalette::Mid},               // inactive caption
    {4, QPalette::Window},            // menu
    {5, QPalette::Base},              // window
    {6, QPalette::Shadow},            // window frame
    {7, QPalette::WindowText},        // menu text
    {8, QPalette::Text},              // window text
    {9, QPalette::HighlightedText},   // caption text
    {12, QPalette::Dark},             // application workspace
    {13, QPalette::Highlight},        // highlight
    {14, QPalette::HighlightedText},  // highlight text
    {15, QPalette::Button},           // button face
    {16, QPalette::Dark},             // button shadow
    {17, QPalette::PlaceholderText},  // grey text
    {18, QPalette::ButtonText},       // button text
    {20, QPalette::Light},            // button highlight
    {23, QPalette::ToolTipText},      // info text
    {24, QPalette::ToolTipBase},      // info background
}};

// Free stand-ins for the fonts the resources name. Liberation Sans has Arial's metrics; for MS
// Sans Serif it was chosen by measuring the designed captions at 8 point (11 pixels): "Operador"
// bold takes 50 of its label's 63 pixels, "Ano" bold 22 of 26, "KOV13000" 54, which its
// self-sizing label takes, twelve digits 74 of the code field's 82 (DejaVu Sans, the fallback
// otherwise, needs 58, 24, 58 and 84).
constexpr std::array<std::pair<const char*, const char*>, 2> kStandIns{{
    {"Arial", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
}};

QStringList FamiliesFor(const QString& name, const QString& base) {
    QStringList families{name};
    for (const auto& [designed, standIn] : kStandIns)
        if (name.compare(QLatin1String(designed), Qt::CaseInsensitive) == 0)
            families << QString::fromLatin1(standIn);
    families << base;
    return families;
}

}  // namespace

QPalette::ColorRole RoleOfSystemColor(TColor color) {
    if (!IsSystemColor(color)) return QPalette::NoRole;
    const int index = int(color & 0xFFu);
    for (const auto& [i, role] : kSystemColors)
        if (i == index) return role;
    return QPalette::NoRole;
}

QColor ColorOf(TColor color, const QPalette& palette) {
    if (IsSystemColor(color)) {
        const QPalette::ColorRole role = RoleOfSystemColor(color);
        return role == QPalette::NoRole ? palette.color(QPalette::Window) : palette.color(role);
    }
    return QColor(int(color & 0xFFu), int((color >> 8) & 0xFFu), int((color >> 16) & 0xFFu));
}

void SetPaletteColor(QWidget& widget, QPalette::ColorRole role, TColor color) {
    QPalette palette = widget.palette();
    palette.setColor(role, ColorOf(color, QApplication::palette()));
    widget.setPalette(palette);
}

QFont FontOf(const TFont& font, const QFont& base) {
    QFont result(base);
    if (!font.Name().isEmpty()) result.setFamilies(FamiliesFor(font.Name(), base.family()));
    // A positive height counts the internal leading as well; taken as the pixel size all the same.
    if (font.Height() != 0)
        result.setPixelSize(qAbs(font.Height()));
    else if (font.Size() > 0)
        result.setPointSize(font.Size());
    result.setBold(font.Bold());
    return result;
}

}  // namespace QtAppearance

namespace QtAppearance {

namespace {

double Luminance(const QColor& color) {
    const auto channel = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = color.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) +
           0.0722 * channel(rgb.blueF());
}

// How much lighter than the highlight a style may draw the active title bar under its text (the
// top of Fusion's gradient).
constexpr int kTitleBarLighter = 114;

// Moves `color` away from `other` step by step, in its own hue (darker from a light `other`,
// lighter from a dark one), until the two read on each other where `color` is drawn as
// `shown(color)`.
template <class Shown>
QColor ApartUntilReadable(QColor color, const QColor& other, Shown shown) {
    const bool darken = TextColorOn(other) == QColor(Qt::black);
    for (int step = 0; step < 64 && ContrastRatio(other, shown(color)) < kReadableContrast; ++step)
        color = darken ? color.darker(105) : color.lighter(105);
    return color;
}

QColor Unchanged(const QColor& color) {
    return color;
}

// A colour drawn with its alpha over the background, as it shows.
QColor Over(const QColor& color, const QColor& background) {
    const double a = color.alphaF();
    return QColor::fromRgbF(color.redF() * a + background.redF() * (1 - a),
                            color.greenF() * a + background.greenF() * (1 - a),
                            color.blueF() * a + background.blueF() * (1 - a));
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor TextColorOn(const QColor& background) {
    const QColor black(Qt::black), white(Qt::white);
    return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}

QPalette ReadablePalette(QPalette palette) {
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QColor highlighted = palette.color(group, QPalette::HighlightedText);
        const QColor highlight = palette.color(group, QPalette::Highlight);
        // Light text on the highlight meets its lightest part.
        const auto titleBar = [highlighted](const QColor& c) {
            return TextColorOn(highlighted) == QColor(Qt::black) ? c.lighter(kTitleBarLighter) : c;
        };
        palette.setColor(group, QPalette::Highlight,
                         ApartUntilReadable(highlight, highlighted, titleBar));
        // A placeholder is often the text colour made faint, drawn over the field.
        const QColor base = palette.color(group, QPalette::Base);
        const QColor placeholder = Over(palette.color(group, QPalette::PlaceholderText), base);
        if (ContrastRatio(placeholder, base) < kReadableContrast)
            palette.setColor(group, QPalette::PlaceholderText,
                             ApartUntilReadable(placeholder, base, Unchanged));
    }
    return palette;
}

QString PlainCaption(const QString& caption) {
    return TShortCut::TextOfCaption(caption);
}

}  // namespace QtAppearance
