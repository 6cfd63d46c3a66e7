// The host's main window: an MDI area for the module's child windows and the menu "Módulos".
#pragma once

#include <QMainWindow>
#include <functional>

class QMdiArea;

class THostWindow : public QMainWindow {
    Q_OBJECT
public:
    // openCalendar runs when the user picks the calendar screen in the menu.
    explicit THostWindow(std::function<void()> openCalendar);

    QMdiArea& MdiArea() const { return *mdiArea_; }
    QAction& CalendarAction() const { return *calendarAction_; }

private:
    QMdiArea* mdiArea_;
    QAction* calendarAction_;
};
