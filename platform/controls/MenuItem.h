// One item of a main menu. Form resources nest only controls, so an item names its parent with
// the property "Parent": another item, or the menu itself for an item of the menu bar. Children
// keep the order in which they were given their parent. A caption of "-" makes a separator.
#pragma once

#include <vector>

#include "core/Component.h"
#include "core/Events.h"
#include "core/ViewSink.h"

class TMainMenu;

class TMenuItem : public TComponent {
    KOV_CLASS(TMenuItem)
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;

    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    // The shortcut as text, such as "Ctrl+I" or "F2"; the view turns it into a key sequence.
    const QString& ShortCut() const { return shortCut_; }
    void SetShortCut(const QString& shortCut);
    const QString& Hint() const { return hint_; }
    void SetHint(const QString& hint) { hint_ = hint; }
    bool IsLine() const { return caption_ == QLatin1String("-"); }

    TMenuItem* Parent() const { return parent_; }
    // Appends this item to the parent's children (null detaches it).
    void SetParent(TMenuItem* parent);
    const std::vector<TMenuItem*>& Items() const { return items_; }
    int Count() const { return static_cast<int>(items_.size()); }
    // The menu this item belongs to, null while it is detached.
    TMainMenu* Menu() const;
    // Enabled here and in every parent item.
    bool EnabledInTree() const;

    // Runs OnClick unless this item or a parent of it is disabled.
    void Click();

    TNotifyEvent OnClick;

private:
    void SetParentByName(const QString& name);
    // Leaves the parent's children without announcing it.
    void Unlink();
    void Announce(TProp prop);
    template <class T>
    void Set(T& field, const T& value, TProp prop) {
        if (field == value) return;
        field = value;
        Announce(prop);
    }

    QString caption_;
    QString shortCut_;
    QString hint_;
    bool enabled_ = true;
    bool visible_ = true;
    bool checked_ = false;
    TMenuItem* parent_ = nullptr;
    std::vector<TMenuItem*> items_;
};
