// One page of a TPageControl, its parent. The page control shows the sheet while it is the
// active page; TabVisible only hides the sheet's tab.
#pragma once

#include "core/WinControl.h"

class TPageControl;

class TTabSheet : public TWinControl {
    KOV_CLASS(TTabSheet)
public:
    explicit TTabSheet(TComponent* owner);

    TPageControl* PageControl() const;
    // Position among the page control's sheets, -1 while it has none.
    int PageIndex() const;

    bool TabVisible() const { return tabVisible_; }
    void SetTabVisible(bool v);

protected:
    void TextChanged() override;

private:
    void SetPageControlByName(const QString& name);
    void AnnounceTab();

    bool tabVisible_ = true;
};
