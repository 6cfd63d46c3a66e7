/*
 * Keeps menu items as a tree in which parent_ and the parent's items_ must always agree, so
 * SetParent and Unlink change both sides. The tree is separate from ownership, which decides
 * lifetime. A changed property or child list is announced by climbing to the topmost item and from
 * there to the menu that owns it; in a detached branch the announcement goes nowhere.
 */
#include "MenuItem.h"

#include <algorithm>

#include "MainMenu.h"
#include "core/ClassRegistry.h"
#include "core/Exceptions.h"

KOV_REGISTER_COMPONENT(TMenuItem)

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {
    DeclareProperty("Caption", [this](const QJsonValue& v) { SetCaption(v.toString()); });
    DeclareProperty("Enabled", [this](const QJsonValue& v) { SetEnabled(v.toBool()); });
    DeclareProperty("Visible", [this](const QJsonValue& v) { SetVisible(v.toBool()); });
    DeclareProperty("Checked", [this](const QJsonValue& v) { SetChecked(v.toBool()); });
    DeclareProperty("ShortCut", [this](const QJsonValue& v) { SetShortCut(v.toString()); });
    DeclareProperty("Hint", [this](const QJsonValue& v) { SetHint(v.toString()); });
    DeclareProperty("Parent", [this](const QJsonValue& v) { SetParentByName(v.toString()); });
    DeclareEvent("OnClick", OnClick);
}

// Children may outlive the item (they are owned by the form): they are detached, not deleted.
// Nothing is announced, as the items go with their form.
TMenuItem::~TMenuItem() {
    // Without this a surviving child would later reach through a dangling parent_, for instance in
    // its own destructor.
    for (TMenuItem* child : items_) child->parent_ = nullptr;
    if (parent_) Unlink();
}

void TMenuItem::SetCaption(const QString& caption) {
    Set(caption_, caption, TProp::Text);
}

void TMenuItem::SetEnabled(bool enabled) {
    Set(enabled_, enabled, TProp::Enabled);
}

void TMenuItem::SetVisible(bool visible) {
    Set(visible_, visible, TProp::Visible);
}

void TMenuItem::SetChecked(bool checked) {
    Set(checked_, checked, TProp::Checked);
}

void TMenuItem::SetShortCut(const QString& shortCut) {
    Set(shortCut_, shortCut, TProp::Content);
}

void TMenuItem::SetParent(TMenuItem* parent) {
    if (parent == parent_) return;
    // Climbs from the new parent, itself included, before anything is changed. Were a cycle let
    // in, the loops that climb parent_ would never end.
    for (const TMenuItem* p = parent; p; p = p->parent_)
        if (p == this)
            throw EInvalidOperation(
                QStringLiteral("O item de menu \"%1\" não pode conter a si mesmo.").arg(Name()));
    if (parent_) {
        // Unlink clears parent_, so the old parent is remembered to announce its shorter list
        // afterwards.
        TMenuItem* old = parent_;
        Unlink();
        old->Announce(TProp::Content);
    }
    parent_ = parent;
    if (parent_) {
        parent_->items_.push_back(this);
        parent_->Announce(TProp::Content);
    }
}

void TMenuItem::Unlink() {
    auto& siblings = parent_->items_;
    // The remaining siblings keep their order.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void TMenuItem::SetParentByName(const QString& name) {
    TComponent* found = Owner() ? Owner()->FindComponent(name) : nullptr;
    // Naming the menu means its hidden root item, which makes this an item of the menu bar. A name
    // that finds nothing fails both casts and ends in the exception.
    if (auto* menu = dynamic_cast<TMainMenu*>(found)) return SetParent(&menu->Items());
    if (auto* item = dynamic_cast<TMenuItem*>(found)) return SetParent(item);
    throw EResourceError(
        QStringLiteral("%1: \"%2\" não é um menu nem um item de menu.").arg(Name(), name));
}

TMainMenu* TMenuItem::Menu() const {
    const TMenuItem* top = this;
    while (top->parent_) top = top->parent_;
    // The root created by a TMainMenu has that menu as its owner; a detached item owned by a form
    // fails the cast and gives null.
    return dynamic_cast<TMainMenu*>(top->Owner());
}

bool TMenuItem::EnabledInTree() const {
    for (const TMenuItem* p = this; p; p = p->parent_)
        if (!p->enabled_) return false;
    return true;
}

void TMenuItem::Click() {
    // Visibility and the checked state play no part here, and a click does not toggle Checked.
    if (EnabledInTree()) Fire(OnClick, this);
}

void TMenuItem::Announce(TProp prop) {
    if (TMainMenu* menu = Menu()) menu->ItemChanged(*this, prop);
}
