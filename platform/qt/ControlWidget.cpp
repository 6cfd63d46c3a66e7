/*
 * Carries state from a control to its Qt widget and mouse input from the widget back to the
 * control. Refresh maps a property to virtual Apply methods that re-read the control, so
 * subclasses change what is drawn by overriding those. Left-button input goes to UserInput, with
 * releaseEndsDoubleClick_ linking a double click to the release that follows it. Qt owns the
 * widget, and widget_ turns null when it is deleted.
 */
#include "ControlWidget.h"

#include <QApplication>
#include <QMouseEvent>

#include "Appearance.h"
#include "controls/AccessibleName.h"
#include "core/Control.h"
#include "core/UserInput.h"
#include "core/WinControl.h"

TControlWidget::TControlWidget(TControl& control, QWidget* widget)
    : control_(control), widget_(widget) {
    widget_->setObjectName(control.Name());
    // Qt gives the widget no focus by click or Tab; a press asks for the focus through MousePress
    // and the layer instead.
    widget_->setFocusPolicy(Qt::NoFocus);
    widget_->setAcceptDrops(false);
    widget_->setContextMenuPolicy(Qt::NoContextMenu);
    widget_->setAttribute(Qt::WA_InputMethodEnabled, false);
}

TControlWidget::~TControlWidget() = default;

void TControlWidget::Discard() {
    if (!widget_) return;
    widget_->hide();
    widget_->deleteLater();
}

QRect TControlWidget::ClientRect() const {
    return Content()->rect();
}

std::vector<AlignLayout::TPlacement> TControlWidget::PlaceChildren() const {
    if (!control_.IsWinControl()) return {};
    return AlignLayout::Arrange(static_cast<const TWinControl&>(control_), ClientRect());
}

// Reaches virtual methods, so it must wait until the derived object is fully constructed.
void TControlWidget::RefreshAll() {
    for (TProp prop : {TProp::Text, TProp::Enabled, TProp::Color, TProp::Font, TProp::Hint,
                       TProp::Checked, TProp::Value, TProp::Content})
        Refresh(prop);
}

void TControlWidget::Refresh(TProp prop) {
    if (!widget_) return;
    switch (prop) {
        case TProp::Text:
            ApplyText();
            ApplyAccessibleName();
            break;
        case TProp::Enabled:
            widget_->setEnabled(control_.Enabled());
            break;
        case TProp::Color:
            ApplyColor();
            break;
        case TProp::Font:
            ApplyFont();
            break;
        // Shown whenever there is one: ShowHint is inherited from the parents in many forms and
        // its changes are not announced, so following it would leave stale tool tips.
        case TProp::Hint:
            ApplyHint();
            ApplyAccessibleName();
            break;
        case TProp::Checked:
            ApplyChecked();
            break;
        case TProp::Value:
            ApplyValue();
            break;
        case TProp::Content:
            ApplyContent();
            break;
        // These need no work here; with no default label, a compiler can warn about a new TProp
        // value that is missing from the switch.
        case TProp::Bounds:
        case TProp::Visible:
        case TProp::Focus:
        case TProp::Parent:
            break;
    }
}

void TControlWidget::ApplyHint() {
    widget_->setToolTip(control_.Hint());
}

// The name goes on the widget that holds the focus too (the line of a spin edit), which is the
// one a screen reader reads as the focus arrives. A hint that is not the name describes it.
void TControlWidget::ApplyAccessibleName() {
    const QString name = AccessibleNameOf(control_);
    const QString description = control_.Hint() == name ? QString() : control_.Hint();
    // When both are the same widget, it is simply set twice.
    for (QWidget* w : {widget_.data(), FocusTarget()}) {
        if (!w) continue;
        w->setAccessibleName(name);
        w->setAccessibleDescription(description);
    }
}

void TControlWidget::ApplyColor() {
    QtAppearance::SetPaletteColor(*widget_, BackgroundRole(), control_.Color());
    widget_->setAutoFillBackground(true);
}

void TControlWidget::SetZoom(double zoom) {
    if (qFuzzyCompare(zoom, zoom_)) return;
    zoom_ = zoom;
    if (widget_) ApplyFont();
}

// Rounded down, so that a text never outgrows the room zoomed in the same proportion.
QFont TControlWidget::ZoomedFont() const {
    QFont font = QtAppearance::FontOf(control_.Font(), QApplication::font());
    if (zoom_ == 1.0) return font;
    // pixelSize() is -1 for a font set in points, which keeps its fraction instead. 13 pixels at
    // zoom 1.5 become 19, and a tiny zoom still leaves 1.
    if (font.pixelSize() > 0)
        font.setPixelSize(qMax(1, int(font.pixelSize() * zoom_)));
    else
        font.setPointSizeF(font.pointSizeF() * zoom_);
    return font;
}

void TControlWidget::ApplyFont() {
    widget_->setFont(ZoomedFont());
    QtAppearance::SetPaletteColor(*widget_, ForegroundRole(), control_.Font().Color());
}

bool TControlWidget::MousePress(QWidget&, QMouseEvent& event) {
    if (event.button() != Qt::LeftButton) return true;
    // Clears a mark whose release never arrived, which would otherwise swallow the click of this
    // press.
    releaseEndsDoubleClick_ = false;
    if (FocusesOnPress() && control_.IsWinControl())
        UserInput::FocusByMouse(static_cast<TWinControl&>(control_));
    return true;
}

bool TControlWidget::MouseRelease(QWidget& target, QMouseEvent& event) {
    if (event.button() != Qt::LeftButton) return true;
    // Qt sends press, release, double click, release: the first release has had its chance to
    // click, so the second just clears the mark.
    if (releaseEndsDoubleClick_) {
        releaseEndsDoubleClick_ = false;
        return true;
    }
    // Letting go outside the widget cancels the click.
    if (ClicksOnRelease() && target.rect().contains(event.position().toPoint()))
        UserInput::Click(control_);
    return true;
}

bool TControlWidget::MouseDoubleClick(QWidget& target, QMouseEvent& event) {
    if (event.button() != Qt::LeftButton) return true;
    // Set before the call, because DoubleClicked may free this binding.
    releaseEndsDoubleClick_ = true;
    DoubleClicked(target, event);
    return true;
}

void TControlWidget::DoubleClicked(QWidget&, QMouseEvent&) {
    UserInput::DblClick(control_);
}
