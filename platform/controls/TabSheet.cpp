/*
 * Links a sheet to the page control that is its parent. The link is not stored but read from the
 * parent each time, so moving the sheet needs no further bookkeeping. Changes of caption or tab
 * visibility are announced twice, for the sheet and for the page control's tab strip.
 */
#include "TabSheet.h"

#include <algorithm>

#include "PageControl.h"
#include "core/ClassRegistry.h"
#include "core/Exceptions.h"

KOV_REGISTER_COMPONENT(TTabSheet)

TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner) {
    SetTabStop(false);
    DeclareProperty("TabVisible", [this](const QJsonValue& v) { SetTabVisible(v.toBool()); });
    DeclareProperty("PageControl",
                    [this](const QJsonValue& v) { SetPageControlByName(v.toString()); });
}

TPageControl* TTabSheet::PageControl() const {
    return dynamic_cast<TPageControl*>(Parent());
}

int TTabSheet::PageIndex() const {
    const TPageControl* pages = PageControl();
    if (!pages) return -1;
    const std::vector<TTabSheet*> list = pages->Pages();
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TTabSheet::SetTabVisible(bool v) {
    if (v == tabVisible_) return;
    tabVisible_ = v;
    AnnounceTab();
}

void TTabSheet::TextChanged() {
    AnnounceTab();
}

void TTabSheet::AnnounceTab() {
    Changed(TProp::Content);
    if (TPageControl* pages = PageControl()) pages->TabsChanged();
}

// A resource may name the page control instead of (or as well as) nesting the sheet in it.
void TTabSheet::SetPageControlByName(const QString& name) {
    // The page control must already exist under the sheet's own owner; a component of that name
    // but another class fails the cast and raises the same error as a missing one.
    auto* pages = Owner() ? dynamic_cast<TPageControl*>(Owner()->FindComponent(name)) : nullptr;
    if (!pages)
        throw EResourceError(
            QStringLiteral("%1: \"%2\" não é um controle de páginas.").arg(Name(), name));
    SetParent(pages);
}
