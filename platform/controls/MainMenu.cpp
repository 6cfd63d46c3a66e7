/*
 * Passes changes of menu items on to the view's hook, staying silent while the item concerned is
 * loading.
 */
#include "MainMenu.h"

#include "MenuItem.h"
#include "core/ClassRegistry.h"

KOV_REGISTER_COMPONENT(TMainMenu)

TMainMenu::TMainMenu(TComponent* owner) : TComponent(owner), items_(new TMenuItem(this)) {}

void TMainMenu::ItemChanged(TMenuItem& item, TProp prop) {
    if (!item.Loading() && OnItemChanged) OnItemChanged(item, prop);
}
