// How the layer's colours and fonts look in Qt: plain colours are 0x00BBGGRR, system colours are
// taken from the palette of the desktop, so the skin follows the desktop theme.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

#include "core/Types.h"

class QWidget;
class TFont;

namespace QtAppearance {

QColor ColorOf(TColor color, const QPalette& palette);
// The palette role a system colour stands for; NoRole for plain colours and unknown indices.
QPalette::ColorRole RoleOfSystemColor(TColor color);
// Name, pixel height (Height) or else point size (Size), weight.
QFont FontOf(const TFont& font, const QFont& base);
// Paints the role of the widget's palette in the colour, system colours taken from the
// application palette.
void SetPaletteColor(QWidget& widget, QPalette::ColorRole role, TColor color);

}  // namespace QtAppearance

namespace QtAppearance {

// WCAG 2.1's contrast ratio of two colours (1 to 21), from their relative luminance; AA asks 4.5
// for text.
constexpr double kReadableContrast = 4.5;
double ContrastRatio(const QColor& a, const QColor& b);
// Black or white, whichever reads better on the background.
QColor TextColorOn(const QColor& background);
// The desktop's palette with the colours the view draws text on made readable where they are
// not: the highlight (a selected day, a selected row, the title bar of the active window, which
// styles draw a little lighter than the highlight) is darkened in its own hue until its text
// reaches AA, and so is a placeholder's text on its field. Colours that already read well stay.
QPalette ReadablePalette(QPalette palette);

}  // namespace QtAppearance

namespace QtAppearance {
// A caption as it reads on screen: "&S" accelerators dropped, "&&" kept as one "&". Widgets get
// it without accelerators so that Qt never registers a mnemonic and acts on a key by itself.
QString PlainCaption(const QString& caption);
}  // namespace QtAppearance
