/*
 * Describes a calendar surface to QAccessible as a list holding one item, the current day. The
 * factory that Install registers makes the list for a surface, and the list creates the item and
 * owns it through QAccessible's cache. Both look the calendar up through the surface on each
 * query, so once the surface forgets its calendar the item is no longer offered. Changes are
 * announced as events on the surface addressed to child 0, the index under which the list returns
 * the item.
 */
#include "CalendarAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "controls/NCalendar.h"

namespace {

class TCalendarInterface;

// The calendar's day. Registered with QAccessible's cache by its calendar, which deletes it.
class TDayInterface : public QAccessibleInterface {
public:
    explicit TDayInterface(TCalendarInterface& calendar) : calendar_(calendar) {}

    bool isValid() const override;
    // The item has no QObject of its own, which is why its events name the surface and a child
    // index.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;

private:
    TCalendarInterface& calendar_;
};

class TCalendarInterface : public QAccessibleWidget {
public:
    explicit TCalendarInterface(TCalendarSurface* surface)
        : QAccessibleWidget(surface, QAccessible::List), day_(new TDayInterface(*this)) {
        dayId_ = QAccessible::registerAccessibleInterface(day_);
    }
    // Deleting by id also drops the cache entry; a plain delete would leave it pointing at a dead
    // item.
    ~TCalendarInterface() override { QAccessible::deleteAccessibleInterface(dayId_); }

    // The cast holds because CalendarFactory builds this interface for a TCalendarSurface only.
    TCalendarSurface& Surface() const { return *static_cast<TCalendarSurface*>(widget()); }
    const TNCalendar* Calendar() const { return Surface().Calendar(); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return Calendar() ? Calendar()->SpokenDay() : QString();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return Calendar() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 && Calendar() ? day_ : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child == day_ ? 0 : -1;
    }
    QAccessibleInterface* focusChild() const override {
        return Surface().hasFocus() && Calendar() ? day_ : nullptr;
    }
    // The point is in screen coordinates, as is the item's rect; an empty rect contains no point,
    // so an unbound surface yields null.
    QAccessibleInterface* childAt(int x, int y) const override {
        return day_->rect().contains(x, y) ? day_ : nullptr;
    }

private:
    TDayInterface* day_;
    QAccessible::Id dayId_ = 0;
};

bool TDayInterface::isValid() const {
    // The validity test comes first: Calendar() goes through the widget, which may be gone.
    return calendar_.isValid() && calendar_.Calendar();
}

QWindow* TDayInterface::window() const {
    return calendar_.window();
}

QAccessibleInterface* TDayInterface::parent() const {
    return &calendar_;
}

QString TDayInterface::text(QAccessible::Text t) const {
    const TNCalendar* calendar = calendar_.Calendar();
    if (!calendar || (t != QAccessible::Name && t != QAccessible::Value)) return QString();
    return calendar->SpokenDay();
}

QRect TDayInterface::rect() const {
    const TCalendarSurface& surface = calendar_.Surface();
    const QRect cell = surface.DayRect();
    // A cell at (40, 30) on a surface whose corner is at (100, 200) on screen is reported at (140,
    // 230), its size unchanged.
    return cell.isEmpty() ? QRect() : cell.translated(surface.mapToGlobal(QPoint(0, 0)));
}

QAccessible::State TDayInterface::state() const {
    QAccessible::State state;
    state.focusable = true;
    state.selectable = true;
    state.selected = true;
    state.focused = calendar_.Surface().hasFocus();
    return state;
}

QAccessibleInterface* CalendarFactory(const QString&, QObject* object) {
    auto* surface = dynamic_cast<TCalendarSurface*>(object);
    // Null lets QAccessible try its other factories for the object.
    return surface ? new TCalendarInterface(surface) : nullptr;
}

}  // namespace

// The same item stands for whichever day is current, so a new day is a change of its name,
// followed by a fresh focus event if the surface has the focus.
void TCalendarSurface::DayChanged() {
    QAccessibleEvent event(this, QAccessible::NameChanged);
    event.setChild(0);
    QAccessible::updateAccessibility(&event);
    FocusChanged();
}

void TCalendarSurface::FocusChanged() {
    if (!hasFocus()) return;
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(0);
    QAccessible::updateAccessibility(&event);
}

namespace CalendarAccessible {

void Install() {
    // The static's initialiser runs once, so repeated calls do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(CalendarFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace CalendarAccessible
