#include "HostWindow.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <algorithm>

#include "HostVersion.h"
#include "core/Application.h"
#include "core/Form.h"
#include "core/UserInput.h"
#include "net/NetConnection.h"
#include "qt/MessageBox.h"
#include "services/Session.h"

namespace {

// Pixels kept free in each direction for the frame, which the widget's own size does not include.
constexpr int kFrameAllowance = 48;
const char kGeometryKey[] = "janela/geometria";

}  // namespace

QString THostWindow::Title() {
    return QStringLiteral("Sistema de Pessoal e Folha de Pagamento");
}

QIcon THostWindow::Icon() {
    return QIcon::fromTheme(QStringLiteral("kov_host"),
                            QIcon(QStringLiteral(":/icons/kov_host.svg")));
}

THostWindow::THostWindow(const TSession& session, std::function<void()> openCalendar)
    : mdiArea_(new QMdiArea(this)) {
    setObjectName(QStringLiteral("hostWindow"));
    setWindowTitle(Title());
    // A screen larger than the area (a small display, a large scale) can be scrolled to.
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea_);
    BuildMenus(std::move(openCalendar));
    BuildStatusBar(session);
    RestoreGeometry();
}

// Saved when the window goes rather than on its close event, which the view takes to ask the main
// form to close.
THostWindow::~THostWindow() {
    QSettings settings(GeometryFile(), QSettings::IniFormat);
    settings.setValue(QLatin1String(kGeometryKey), saveGeometry());
}

void THostWindow::BuildMenus(std::function<void()> openCalendar) {
    QMenu* modules = menuBar()->addMenu(QStringLiteral("Mó&dulos"));
    calendarAction_ =
        modules->addAction(QStringLiteral("&Calendário de Dias não Úteis por Operador"));
    connect(calendarAction_, &QAction::triggered, this,
            [open = std::move(openCalendar)] { open(); });
    modules->addSeparator();
    // Closing the window asks the main form to close (through the view), which ends the host.
    connect(modules->addAction(QStringLiteral("&Sair")), &QAction::triggered, this,
            &QWidget::close);
    QMenu* help = menuBar()->addMenu(QStringLiteral("A&juda"));
    // The screen's own help, as its F1 gives it: the same key reaches the layer. The text names
    // the key without binding it, so that F1 stays the screen's.
    screenHelpAction_ = help->addAction(QStringLiteral("Ajuda da &tela\tF1"));
    connect(screenHelpAction_, &QAction::triggered, this, [] { UserInput::KeyDown(vk::F1); });
    connect(help, &QMenu::aboutToShow, this, [this] {
        const TForm* active = Application().ActiveForm();
        screenHelpAction_->setEnabled(active && active != Application().MainForm());
    });
    help->addSeparator();
    connect(help->addAction(QStringLiteral("&Sobre...")), &QAction::triggered, this,
            &THostWindow::ShowAbout);
}

void THostWindow::BuildStatusBar(const TSession& session) {
    auto* server = new QLabel(
        QStringLiteral("Servidor: %1:%2").arg(session.WebURL()).arg(session.WebPort()), this);
    server->setObjectName(QStringLiteral("statusServidor"));
    connection_ = new QLabel(ConnectionText(), this);
    connection_->setObjectName(QStringLiteral("statusConexao"));
    auto* operador = new QLabel(
        QStringLiteral("Operador: %1 - %2").arg(session.Operador(), session.NomeOperador()), this);
    operador->setObjectName(QStringLiteral("statusOperador"));
    statusBar()->addWidget(server);
    statusBar()->addWidget(connection_);
    statusBar()->addPermanentWidget(operador);
}

void THostWindow::ShowConnectionState() {
    connection_->setText(ConnectionText());
}

QString THostWindow::ConnectionText() {
    const std::vector<TConnectionState> states = TNetConnection::States();
    const auto any = [&states](TConnectionState state) {
        return std::find(states.begin(), states.end(), state) != states.end();
    };
    if (states.empty()) return QStringLiteral("Nenhuma tela aberta");
    if (any(TConnectionState::Connecting)) return QStringLiteral("Conectando...");
    if (any(TConnectionState::Connected)) return QStringLiteral("Conectado");
    return QStringLiteral("Sem conexão");
}

QString THostWindow::GeometryFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/kov13000/kov_host-janela.ini");
}

// The default and a remembered geometry alike are brought within the screen's room.
void THostWindow::RestoreGeometry() {
    QSettings settings(GeometryFile(), QSettings::IniFormat);
    // On a first run the value is missing, so the byte array is empty, restoreGeometry returns
    // false and the default size applies.
    if (!restoreGeometry(settings.value(QLatin1String(kGeometryKey)).toByteArray()))
        resize(1024, 720);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect room = screen->availableGeometry();
    // A window restored as maximised is left alone, since its size follows the screen anyway.
    if (isMaximized()) return;
    // A window that does not fit, with room left for a window manager's frame, opens maximised.
    if (size().width() + kFrameAllowance > room.width() ||
        size().height() + kFrameAllowance > room.height()) {
        // The reduced size is what the window returns to when the user leaves the maximised state.
        // In a room of 1024 by 768, the default 1024 by 720 is too wide with the allowance and
        // becomes 976 by 720 first.
        resize(size().boundedTo(room.size() - QSize(kFrameAllowance, kFrameAllowance)));
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    QRect frame = geometry();
    if (!room.contains(frame)) {
        // QRect::right() is the last column inside, hence the + 1. In a room from 0 to 1919, a
        // window 1024 wide at 1500 moves to 1920 - 1024 = 896. The outer qMax gives the left edge
        // priority.
        frame.moveLeft(qMax(room.left(), qMin(frame.left(), room.right() + 1 - frame.width())));
        frame.moveTop(qMax(room.top(), qMin(frame.top(), room.bottom() + 1 - frame.height())));
        move(frame.topLeft());
    }
}

void THostWindow::ShowAbout() {
    TMessageBox box(QMessageBox::Information, Title(),
                    QStringLiteral("kov_host %1: carrega o módulo Pkg_KOV13000, o Calendário de "
                                   "Dias não Úteis por Operador (KOV13000).\n\nQt %2")
                        .arg(HostVersion(), QString::fromLatin1(qVersion())),
                    this);
    box.setObjectName(QStringLiteral("about"));
    box.setIconPixmap(windowIcon().pixmap(48, 48));
    box.addButton(QMessageBox::Ok);
    box.exec();
}
