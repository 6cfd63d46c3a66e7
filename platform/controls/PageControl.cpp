/*
 * Shows one page at a time among the tab sheets parented to this control. activePage_ holds the
 * choice, and ShowOnly carries it over to the sheets' visibility. While running, SetActivePage
 * does both and tells the view; Loaded does it once more when the form's pages are all in place.
 */
#include "PageControl.h"

#include "TabSheet.h"
#include "core/ClassRegistry.h"
#include "core/Exceptions.h"

KOV_REGISTER_COMPONENT(TPageControl)

TPageControl::TPageControl(TComponent* owner) : TWinControl(owner) {
    SetTabStop(false);
    DeclareProperty("ActivePage",
                    [this](const QJsonValue& v) { SetActivePageByName(v.toString()); });
}

std::vector<TTabSheet*> TPageControl::Pages() const {
    std::vector<TTabSheet*> pages;
    // Children that are not tab sheets are skipped, so an index here may differ from one in
    // Controls().
    for (TControl* c : Controls())
        if (auto* sheet = dynamic_cast<TTabSheet*>(c)) pages.push_back(sheet);
    return pages;
}

std::vector<TTabSheet*> TPageControl::VisibleTabs() const {
    std::vector<TTabSheet*> tabs;
    for (TTabSheet* sheet : Pages())
        if (sheet->TabVisible()) tabs.push_back(sheet);
    return tabs;
}

void TPageControl::SetActivePage(TTabSheet* page) {
    if (page == activePage_) return;
    // Null is allowed and hides all pages; a sheet of another control is refused before anything
    // changes.
    if (page && page->Parent() != this)
        throw EInvalidOperation(
            QStringLiteral("A página \"%1\" não pertence a \"%2\".").arg(page->Name(), Name()));
    activePage_ = page;
    ShowOnly(page);
    Changed(TProp::Content);
}

void TPageControl::SetActivePageByName(const QString& name) {
    auto* page = Owner() ? dynamic_cast<TTabSheet*>(Owner()->FindComponent(name)) : nullptr;
    // An unknown name, a component of another class and a foreign page all end in the same
    // resource error.
    if (!page || page->Parent() != this)
        throw EResourceError(
            QStringLiteral("%1: página ativa \"%2\" não é uma de suas páginas.").arg(Name(), name));
    SetActivePage(page);
}

void TPageControl::ShowOnly(TTabSheet* page) {
    for (TTabSheet* sheet : Pages()) sheet->SetVisible(sheet == page);
}

void TPageControl::Loaded() {
    const std::vector<TTabSheet*> pages = Pages();
    // A resource that names no active page opens on the first one.
    if (!activePage_ && !pages.empty()) activePage_ = pages.front();
    ShowOnly(activePage_);
}
