/*
 * Draws a page control as a frame with a tab bar on top, both filled from the control's visible
 * sheets. Tab indexes match positions in VisibleTabs, which lets a click be turned back into a
 * sheet. A click changes the control and not the tab bar; the bar follows when ApplyContent runs.
 */
#include "PageControlWidget.h"

#include <QFrame>
#include <QMouseEvent>
#include <QTabBar>

#include "Appearance.h"
#include "controls/PageControl.h"
#include "controls/TabSheet.h"
#include "core/UserInput.h"

TPageControlWidget::TPageControlWidget(TPageControl& pages, QWidget* parent)
    : TControlWidget(pages, new QFrame(parent)), pages_(pages), tabs_(new QTabBar(Widget())) {
    tabs_->setFocusPolicy(Qt::NoFocus);
    tabs_->setDrawBase(false);
}

std::vector<QWidget*> TPageControlWidget::InputWidgets() const {
    return {tabs_};
}

QRect TPageControlWidget::ClientRect() const {
    QRect client = Widget()->rect().adjusted(2, 2, -2, -2);
    // With a tab bar 24 high the top is 26; without visible tabs it stays at 2, as no strip is
    // shown.
    if (!pages_.VisibleTabs().empty()) client.setTop(tabs_->sizeHint().height() + 2);
    return client;
}

std::vector<AlignLayout::TPlacement> TPageControlWidget::PlaceChildren() const {
    std::vector<AlignLayout::TPlacement> placements = TControlWidget::PlaceChildren();
    const QRect client = ClientRect();
    // Sheets share the full client rectangle whatever the base class worked out for them; other
    // children keep their placement.
    for (AlignLayout::TPlacement& p : placements)
        if (dynamic_cast<TTabSheet*>(p.control)) p.rect = client;
    return placements;
}

void TPageControlWidget::ApplyContent() {
    // The bar is refilled from scratch in this order, which MousePress relies on.
    const std::vector<TTabSheet*> visible = pages_.VisibleTabs();
    while (tabs_->count() > 0) tabs_->removeTab(0);
    for (TTabSheet* sheet : visible) {
        const int index = tabs_->addTab(QtAppearance::PlainCaption(sheet->Caption()));
        if (sheet == pages_.ActivePage()) tabs_->setCurrentIndex(index);
    }
    tabs_->setVisible(!visible.empty());
    // The strip's preferred height can change with its tabs, so it is placed again after
    // refilling.
    Placed();
    static_cast<QFrame*>(Widget())->setFrameStyle(visible.empty() ? QFrame::NoFrame
                                                                  : QFrame::Box | QFrame::Raised);
}

void TPageControlWidget::Placed() {
    tabs_->setGeometry(2, 0, qMax(0, Widget()->width() - 4), tabs_->sizeHint().height());
}

bool TPageControlWidget::MousePress(QWidget& target, QMouseEvent& event) {
    // Returning true swallows the press, so QTabBar never switches tabs by itself.
    if (&target != tabs_ || event.button() != Qt::LeftButton) return true;
    const int index = tabs_->tabAt(event.position().toPoint());
    const std::vector<TTabSheet*> visible = pages_.VisibleTabs();
    // tabAt gives -1 beside the tabs, and the list just read may be shorter than the tabs still
    // displayed.
    if (index < 0 || index >= int(visible.size())) return true;
    TPageControl* pages = &pages_;
    TTabSheet* sheet = visible[size_t(index)];
    if (TForm* form = pages->ParentForm())
        UserInput::Gesture(*form, [pages, sheet] { pages->SetActivePage(sheet); });
    return true;
}
