#include "Appearance.h"

#include <QApplication>
#include <QStringList>
#include <QWidget>
#include <array>
#include <utility>

#include "core/Font.h"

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

QString PlainCaption(const QString& caption) {
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;
        plain += caption[i];
    }
    return plain;
}

}  // namespace QtAppearance
