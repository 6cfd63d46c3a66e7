// A form's main menu as a Qt menu bar. Items are read from the layer whenever the menu announces
// a change; choosing an item is a gesture on the item's form that clicks it. A menu may own its
// bar or be merged into another one (an MDI child's menus in the main window's bar, before the
// action given): then only its own menus are added and taken away, and they show while Shown.
#pragma once

#include <QPointer>
#include <map>
#include <memory>
#include <vector>

#include "core/ViewSink.h"

class QAction;
class QMenu;
class QMenuBar;
class QObject;
class QWidget;
class TComponent;
class TForm;
class TMainMenu;
class TMenuItem;

class TMenuBarBinding {
public:
    enum class TBarUse { Owned, Merged };
    // A merged menu goes before the bar's first action at the time (the bar owner's own menus).
    TMenuBarBinding(TMainMenu& menu, TForm& form, QMenuBar& bar, TBarUse use = TBarUse::Owned);
    ~TMenuBarBinding();
    TMenuBarBinding(const TMenuBarBinding&) = delete;
    TMenuBarBinding& operator=(const TMenuBarBinding&) = delete;

    const TMainMenu& Menu() const { return menu_; }
    // The item is going away: its action goes at once, so that it can no longer be chosen.
    void ItemDestroyed(const TComponent& item);
    // The menu itself is going away: nothing of it may be touched any more.
    void MenuDestroyed();
    // The action showing the item, null when none does.
    QAction* ActionOf(const TMenuItem& item) const;
    // Shows or hides the menus in a shared bar (an owned bar always shows them).
    void SetShown(bool shown);

private:
    void ItemChanged(TMenuItem& item, TProp prop);
    // Builds the bar anew; queued, so that no action is deleted while it is being triggered.
    void ScheduleRebuild();
    void Rebuild();
    void AddItems(const TMenuItem& parent, QWidget& into);
    void Clear();
    void Apply(const TMenuItem& item, QAction& action) const;
    void Choose(TMenuItem* item);

    TMainMenu& menu_;
    TForm& form_;
    QPointer<QMenuBar> bar_;
    QPointer<QAction> mergedBefore_;
    bool merged_ = false;
    bool shown_ = true;
    // The menus this binding put into the bar itself.
    std::vector<QAction*> topLevel_;
    bool menuAlive_ = true;
    bool rebuildQueued_ = false;
    // Keyed by the item as a component, so that an item being destroyed is found by address alone.
    std::map<const TComponent*, QAction*> actions_;
    // What one build made: the actions (children of the holder) and the submenus.
    std::unique_ptr<QObject> holder_;
    std::vector<std::unique_ptr<QMenu>> menus_;
};
