#include "Appearance.h"

#include <QApplication>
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
    if (!font.Name().isEmpty()) result.setFamilies({font.Name(), base.family()});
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
