// The main menu of a form. A menu item is a plain component, not a control, so the view learns
// of changes to the items through OnItemChanged rather than through the view sink.
#pragma once

#include <functional>

#include "core/Component.h"
#include "core/ViewSink.h"

class TMenuItem;

class TMainMenu : public TComponent {
    KOV_CLASS(TMainMenu)
public:
    explicit TMainMenu(TComponent* owner);

    // The unnamed root whose children are the menu bar's items, in order.
    TMenuItem& Items() const { return *items_; }

    // Called by the items of this menu when their caption, enabled or visible state, shortcut or
    // children change; runs OnItemChanged.
    void ItemChanged(TMenuItem& item, TProp prop);

    // The view's hook; single-cast like every event.
    std::function<void(TMenuItem& item, TProp prop)> OnItemChanged;

private:
    TMenuItem* items_;
};
