// A stack of tab sheets, of which one, the active page, shows (the page control of unit
// Pagecontrol98). The sheets are its child controls, in page order; a sheet whose tab is hidden
// still shows when it is the active page, so a single sheet with a hidden tab shows no tabs at all.
#pragma once

#include <vector>

#include "core/WinControl.h"

class TTabSheet;

class TPageControl : public TWinControl {
    KOV_CLASS(TPageControl)
public:
    explicit TPageControl(TComponent* owner);

    std::vector<TTabSheet*> Pages() const;
    int PageCount() const { return static_cast<int>(Pages().size()); }

    TTabSheet* ActivePage() const { return activePage_; }
    // Shows the page and hides the others; the page must be one of this control's sheets.
    void SetActivePage(TTabSheet* page);

    // The sheets whose tab shows, in page order: what the tab strip draws.
    std::vector<TTabSheet*> VisibleTabs() const;
    // Announces a change of the tab strip (a sheet's caption or tab visibility).
    void TabsChanged() { Changed(TProp::Content); }

protected:
    // Without an active page from the resource, the first sheet becomes the active one.
    void Loaded() override;

private:
    void SetActivePageByName(const QString& name);
    void ShowOnly(TTabSheet* page);

    TTabSheet* activePage_ = nullptr;
};
