#include "ButtonWidget.h"

#include <QApplication>
#include <QStyle>
#include <QToolButton>
#include <array>
#include <utility>

#include "Appearance.h"
#include "controls/ButtonFlat.h"
#include "core/UserInput.h"

namespace {

// The desktop's standard icons that come closest to the glyphs of the command bars.
constexpr std::array<std::pair<const char*, QStyle::StandardPixmap>, 13> kGlyphIcons{{
    {"confirmar", QStyle::SP_DialogApplyButton},
    {"cancelar", QStyle::SP_DialogCancelButton},
    {"incluir", QStyle::SP_FileDialogNewFolder},
    {"alterar", QStyle::SP_FileDialogDetailedView},
    {"excluir", QStyle::SP_TrashIcon},
    {"verificar", QStyle::SP_BrowserReload},
    {"procurar", QStyle::SP_FileDialogContentsView},
    {"ordenar", QStyle::SP_ArrowDown},
    {"imprimir", QStyle::SP_DriveFDIcon},
    {"ajuda", QStyle::SP_DialogHelpButton},
    {"fechar", QStyle::SP_DialogCloseButton},
    {"atualiza_auto", QStyle::SP_FileDialogListView},
    {"pesquisa", QStyle::SP_FileDialogContentsView},
}};

QIcon IconOfGlyph(const QString& glyph) {
    for (const auto& [name, pixmap] : kGlyphIcons)
        if (glyph.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return QApplication::style()->standardIcon(pixmap);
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
