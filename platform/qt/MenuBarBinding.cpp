/*
 * Mirrors a menu tree as Qt actions, kept in a map from item to action. A change to a known item
 * updates its action in place, while a content change or an unknown item queues a rebuild of the
 * whole tree. Triggered actions lead back through the same map, so an item that has left it can no
 * longer be clicked. The bar may outlive the binding or go first, so only the actions added here
 * are taken out.
 */
#include "MenuBarBinding.h"

#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <algorithm>

#include "controls/MainMenu.h"
#include "controls/MenuItem.h"
#include "core/UserInput.h"

TMenuBarBinding::TMenuBarBinding(TMainMenu& menu, TForm& form, QMenuBar& bar, TBarUse use)
    : menu_(menu),
      form_(form),
      bar_(&bar),
      mergedBefore_(use == TBarUse::Merged ? bar.actions().value(0) : nullptr),
      merged_(use == TBarUse::Merged),
      shown_(!merged_) {
    menu_.OnItemChanged = [this](TMenuItem& item, TProp prop) { ItemChanged(item, prop); };
    Rebuild();
}

TMenuBarBinding::~TMenuBarBinding() {
    // After MenuDestroyed the reference is dead, so the callback is reset only while the menu
    // lives.
    if (menuAlive_) menu_.OnItemChanged = nullptr;
    Clear();
}

void TMenuBarBinding::Clear() {
    if (bar_)
        for (QAction* action : topLevel_) bar_->removeAction(action);
    // The plain pointers are dropped before the submenus and the holder delete the actions they
    // point to.
    topLevel_.clear();
    actions_.clear();
    menus_.clear();
    holder_.reset();
}

void TMenuBarBinding::MenuDestroyed() {
    menuAlive_ = false;
    actions_.clear();
}

void TMenuBarBinding::ItemDestroyed(const TComponent& item) {
    auto found = actions_.find(&item);
    if (found == actions_.end()) return;
    // The action is only hidden here; the next Clear deletes it with its owner.
    found->second->setVisible(false);
    actions_.erase(found);
}

QAction* TMenuBarBinding::ActionOf(const TMenuItem& item) const {
    auto found = actions_.find(&item);
    return found == actions_.end() ? nullptr : found->second;
}

void TMenuBarBinding::ItemChanged(TMenuItem& item, TProp prop) {
    QAction* action = ActionOf(item);
    if (prop == TProp::Content || !action) {
        ScheduleRebuild();
        return;
    }
    Apply(item, *action);
}

void TMenuBarBinding::ScheduleRebuild() {
    // Changes arriving before the timer fires share one rebuild.
    if (rebuildQueued_ || !bar_) return;
    rebuildQueued_ = true;
    QTimer::singleShot(0, bar_, [this] {
        rebuildQueued_ = false;
        Rebuild();
    });
}

void TMenuBarBinding::Rebuild() {
    Clear();
    if (!bar_ || !menuAlive_) return;
    holder_ = std::make_unique<QObject>();
    AddItems(menu_.Items(), *bar_);
}

void TMenuBarBinding::SetShown(bool shown) {
    if (!merged_ || shown == shown_) return;
    shown_ = shown;
    // Only top-level actions are reapplied, since hiding a submenu's own action in the bar hides
    // what is below it. The cast holds because AddItems enters nothing but menu items as keys.
    for (const auto& [item, action] : actions_)
        if (std::find(topLevel_.begin(), topLevel_.end(), action) != topLevel_.end())
            Apply(*static_cast<const TMenuItem*>(item), *action);
}

void TMenuBarBinding::AddItems(const TMenuItem& parent, QWidget& into) {
    for (TMenuItem* item : parent.Items()) {
        QAction* action = nullptr;
        if (item->IsLine()) {
            action = new QAction(holder_.get());
            action->setSeparator(true);
        } else if (item->Count() > 0) {
            menus_.push_back(std::make_unique<QMenu>());
            // The recursion may grow the vector, but the menu is on the heap, so this reference
            // stays valid.
            QMenu& submenu = *menus_.back();
            AddItems(*item, submenu);
            action = submenu.menuAction();
        } else {
            action = new QAction(holder_.get());
            QObject::connect(action, &QAction::triggered, bar_, [this, item] { Choose(item); });
        }
        if (&into == bar_.data()) {
            // Inserting each before the same action keeps the menu's order: A and B merged into a
            // bar of X, Y give A, B, X, Y.
            into.insertAction(mergedBefore_, action);
            topLevel_.push_back(action);
        } else {
            into.addAction(action);
        }
        actions_[item] = action;
        // Comes after the topLevel_ entry, which Apply searches to decide whether the bar's shown
        // state matters.
        Apply(*item, *action);
    }
}

// The shortcut is shown beside the caption only: the layer, not Qt, acts on keys.
void TMenuBarBinding::Apply(const TMenuItem& item, QAction& action) const {
    const bool barShown =
        shown_ || std::find(topLevel_.begin(), topLevel_.end(), &action) == topLevel_.end();
    if (action.isSeparator()) {
        action.setVisible(item.Visible() && barShown);
        return;
    }
    QString text = item.Caption();
    // "Save" with "Ctrl+S" becomes "Save", a tab and "Ctrl+S"; Qt menus set the part after the tab
    // in the shortcut column.
    if (!item.ShortCut().isEmpty()) text += QLatin1Char('\t') + item.ShortCut();
    action.setText(text);
    action.setEnabled(item.Enabled());
    action.setVisible(item.Visible() && barShown);
    action.setCheckable(item.Checked());
    action.setChecked(item.Checked());
}

void TMenuBarBinding::Choose(TMenuItem* item) {
    // The pointer is compared by address only, so an item already destroyed is never dereferenced.
    if (!menuAlive_ || !actions_.count(static_cast<const TComponent*>(item))) return;
    UserInput::Gesture(form_, [item] { item->Click(); });
}
