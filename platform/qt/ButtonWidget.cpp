#include "ButtonWidget.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QStandardPaths>
#include <QStringList>
#include <QToolButton>
#include <array>
#include <utility>

#include "Appearance.h"
#include "controls/ButtonFlat.h"
#include "core/UserInput.h"

namespace {

// The freedesktop icon names that say what each glyph of the command bars does; the icons come
// from the desktop's theme, Breeze when it has none of its own.
constexpr std::array<std::pair<const char*, const char*>, 13> kGlyphIcons{{
    {"confirmar", "dialog-ok-apply"},
    {"cancelar", "dialog-cancel"},
    {"incluir", "list-add"},
    {"alterar", "document-edit"},
    {"excluir", "edit-delete"},
    {"verificar", "view-refresh"},
    {"procurar", "edit-find"},
    {"ordenar", "view-sort-ascending"},
    {"imprimir", "document-print"},
    {"ajuda", "help-contents"},
    {"fechar", "window-close"},
    {"atualiza_auto", "view-calendar-week"},
    {"pesquisa", "system-search"},
}};

constexpr int kIconSizes[] = {16, 22, 32};

// Some platforms (offscreen, a bare X server) name no theme and no folder of themes: the system's
// icon folders are searched then, for Breeze.
void UseIconThemeWithGlyphs() {
    static const bool done = [] {
        if (QIcon::hasThemeIcon(QStringLiteral("dialog-ok-apply"))) return true;
        QStringList paths = QIcon::themeSearchPaths();
        for (const QString& dir :
             QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                       QStandardPaths::LocateDirectory))
            if (!paths.contains(dir)) paths << dir;
        QIcon::setThemeSearchPaths(paths);
        QIcon::setThemeName(QStringLiteral("breeze"));
        return true;
    }();
    (void)done;
}

// Grey and faint, so that a disabled command reads as one at a glance.
QPixmap DisabledOf(const QPixmap& pixmap) {
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grey = qGray(line[x]) / 2 + 96;
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) * 2 / 5);
        }
    }
    QPixmap result = QPixmap::fromImage(image);
    result.setDevicePixelRatio(pixmap.devicePixelRatio());
    return result;
}

QIcon IconOfGlyph(const QString& glyph) {
    UseIconThemeWithGlyphs();
    for (const auto& [name, iconName] : kGlyphIcons) {
        if (glyph.compare(QLatin1String(name), Qt::CaseInsensitive) != 0) continue;
        const QIcon themed = QIcon::fromTheme(QLatin1String(iconName));
        if (themed.isNull()) return QIcon();
        QIcon icon;
        for (int size : kIconSizes) {
            const QPixmap pixmap = themed.pixmap(QSize(size, size));
            icon.addPixmap(pixmap, QIcon::Normal);
            icon.addPixmap(DisabledOf(pixmap), QIcon::Disabled);
        }
        return icon;
    }
    return QIcon();
}

}  // namespace

TButtonWidget::TButtonWidget(TControl& control, QWidget* parent)
    : TControlWidget(control, new QToolButton(parent)) {
    Button().setToolButtonStyle(Qt::ToolButtonTextOnly);
}

QToolButton& TButtonWidget::Button() const {
    return *static_cast<QToolButton*>(Widget());
}

void TButtonWidget::ApplyText() {
    const auto* button = dynamic_cast<const TButtonFlat*>(&Control());
    const QIcon icon = button ? IconOfGlyph(button->Glyph()) : QIcon();
    const bool iconOnly = Control().Caption().isEmpty() && !icon.isNull();
    Button().setIcon(iconOnly ? icon : QIcon());
    Button().setToolButtonStyle(iconOnly ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextOnly);
    const QString caption = Control().Caption().isEmpty() ? Control().Hint() : Control().Caption();
    Button().setText(QtAppearance::PlainCaption(caption));
}

// The hint stands in for an empty caption.
void TButtonWidget::ApplyHint() {
    TControlWidget::ApplyHint();
    ApplyText();
}

void TButtonWidget::ApplyContent() {
    const auto* button = dynamic_cast<const TButtonFlat*>(&Control());
    Button().setAutoRaise(!button || button->Flat());
    ApplyText();
}

void TButtonWidget::DoubleClicked(QWidget&, QMouseEvent&) {
    UserInput::Click(Control());
}
