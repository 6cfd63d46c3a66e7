// The host's main window: an MDI area for the module's child windows (whose menus join its menu
// bar before its own), which scrolls to a window larger than it, the menus "Módulos" and "Ajuda"
// (accelerators D and J, which no screen uses; "Ajuda" holds the open screen's help, as F1 gives
// it, and "Sobre..."), and a status bar with the server, the state of the screens' connections as
// it changes and the session's operator. It opens within the screen and remembers its geometry in
// a settings file of its own, which nothing else writes.
#pragma once

#include <QIcon>
#include <QMainWindow>
#include <functional>

class QLabel;
class QAction;
class QMdiArea;
class TSession;

class THostWindow : public QMainWindow {
    Q_OBJECT
public:
    static QString Title();
    // The program's own icon: the icon theme's kov_host where it is installed, else the one the
    // program carries.
    static QIcon Icon();
    // openCalendar runs when the user picks the calendar screen in the menu.
    THostWindow(const TSession& session, std::function<void()> openCalendar);
    ~THostWindow() override;

    QMdiArea& MdiArea() const { return *mdiArea_; }
    QAction& CalendarAction() const { return *calendarAction_; }
    QAction& ScreenHelpAction() const { return *screenHelpAction_; }
    QLabel& ConnectionLabel() const { return *connection_; }

    // The connection state as the status bar shows it, from the screens' connections now.
    static QString ConnectionText();
    // Shows it; the host runs this whenever a connection's state changes (its session's state
    // observer), so the bar follows the connections as they connect, fail and come back.
    void ShowConnectionState();
    // Where the geometry is kept: a file of its own beside the user's other settings.
    static QString GeometryFile();

private:
    void BuildMenus(std::function<void()> openCalendar);
    void BuildStatusBar(const TSession& session);
    void RestoreGeometry();
    void ShowAbout();

    QMdiArea* mdiArea_;
    QAction* calendarAction_ = nullptr;
    QAction* screenHelpAction_ = nullptr;
    QLabel* connection_ = nullptr;
};
