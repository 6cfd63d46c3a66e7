#include "HostWindow.h"

#include <QMdiArea>
#include <QMenuBar>

THostWindow::THostWindow(std::function<void()> openCalendar) : mdiArea_(new QMdiArea(this)) {
    setObjectName(QStringLiteral("hostWindow"));
    setCentralWidget(mdiArea_);
    QMenu* modules = menuBar()->addMenu(QStringLiteral("&Módulos"));
    calendarAction_ =
        modules->addAction(QStringLiteral("Calendário de Dias não Úteis por Operador"));
    connect(calendarAction_, &QAction::triggered, this,
            [open = std::move(openCalendar)] { open(); });
    modules->addSeparator();
    // Closing the window asks the main form to close (through the view), which ends the host.
    connect(modules->addAction(QStringLiteral("&Sair")), &QAction::triggered, this,
            &QWidget::close);
    resize(1024, 720);
}
