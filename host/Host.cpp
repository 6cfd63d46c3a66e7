/*
 * Takes the host from start to exit code. Run loads the package, opens the general database and
 * settles the operator, then fills in the connection settings and installs the session before the
 * package is initialized. Next it either opens the screen without windows or runs the event loop.
 * Shutdown goes through the same things in reverse, and the early failures undo only what had been
 * set up by then.
 */
#include "Host.h"

#include <QApplication>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QTimer>

#include "HostMainForm.h"
#include "HostOptions.h"
#include "HostSession.h"
#include "HostWindow.h"
#include "SignInDialog.h"
#include "core/Application.h"
#include "core/Exceptions.h"
#include "data/GeneralDatabase.h"
#include "net/ConnectionSettings.h"
#include "net/NetConnection.h"
#include "qt/MessageBox.h"
#include "qt/QtView.h"
#include "services/Orvalo.h"
#include "wire/OperatorCode.h"

// Both arguments are kept by reference, so they must outlive this object.
THost::THost(THostSession& session, const THostOptions& options)
    : session_(session), options_(options) {}

int THost::Run() {
    // The application object may be a plain QCoreApplication, which has no window icon to set.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::setWindowIcon(THostWindow::Icon());
    QString error;
    if (!package_.Load(TPackageLibrary::DefaultPath(), error)) {
        ReportStartupError(error);
        return 2;
    }
    // The order matters: sign-in and the operator check both read the general database, and the
    // check needs the operator that sign-in may have just set.
    if (!OpenGeneralDatabase() || !SignIn() || !CheckSessionOperator()) {
        dtmDBGeral::Close();
        return 1;
    }
    // All of this is in place before Initialize, so package code finds a complete session from its
    // first call.
    TConnectionSettings& connection = session_.Connection();
    connection.accessToken = session_.AccessToken();
    connection.reconnect = options_.reconexao;
    connection.tls = options_.tls;
    connection.authorities = session_.TlsAuthorities();
    connection.sessionOperator = kov::wire::OperatorCode::padded(session_.Operador());
    Orvalo::SetSession(&session_);
    package_.Initialize();
    Application().CreateForm(mainForm_);
    Application().SetMainForm(mainForm_);

    const int code = options_.headless ? RunHeadless() : RunWithView();

    // Forms go first, while the package code that a screen may depend on is still loaded; the
    // session and the database stay until the package has finished with them.
    Application().FreeAllForms();
    mainForm_ = nullptr;
    package_.Finalize();
    package_.Unload();
    Orvalo::SetSession(nullptr);
    dtmDBGeral::Close();
    return code;
}

bool THost::OpenGeneralDatabase() {
    try {
        dtmDBGeral::Open(options_.banco);
    } catch (const Exception& e) {
        ReportStartupError(e.Message());
        return false;
    }
    return true;
}

void THost::ReportStartupError(const QString& text) const {
    QTextStream(stderr) << text << '\n';
    // A message box needs a QApplication, so with a plain QCoreApplication the text on stderr is
    // all there is.
    if (options_.headless || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    TMessageBox box(QMessageBox::Critical, THostWindow::Title(), text, nullptr);
    box.addButton(QMessageBox::Ok);
    box.setObjectName(QStringLiteral("startupError"));
    box.exec();
}

// Without an operator on the command line a person picks one; tools (headless) must name it.
bool THost::SignIn() {
    // Headless passes even without an operator; CheckSessionOperator is what then refuses the
    // empty code.
    if (!kov::wire::OperatorCode::padded(session_.Operador()).isEmpty() || options_.headless)
        return true;
    QString error;
    const QList<QStringList> operators = THostSignInDialog::ActiveOperators(error);
    if (!error.isEmpty()) {
        ReportStartupError(error);
        return false;
    }
    THostSignInDialog dialog(operators);
    if (dialog.exec() != QDialog::Accepted || dialog.PickedCode().isEmpty()) {
        QTextStream(stderr) << "Nenhum operador escolhido.\n";
        return false;
    }
    // The name is left empty here because CheckSessionOperator reads it from the database straight
    // afterwards.
    session_.SetOperator(dialog.PickedCode(), QString());
    return true;
}

// Run for a picked operator as well as for one given on the command line, so both obey the same
// rule.
bool THost::CheckSessionOperator() {
    const QString code = kov::wire::OperatorCode::padded(session_.Operador());
    if (code.isEmpty()) {
        ReportStartupError(QStringLiteral("Informe o operador da sessão (--operador)."));
        return false;
    }
    QSqlQuery query(dtmDBGeral::Database());
    query.prepare(QStringLiteral(
        "SELECT NMOPERADOR FROM OPERADOR WHERE CDOPERADOR = ? AND IDOPERATIVO = 'A'"));
    query.addBindValue(code);
    // A query that fails and one that finds no row get different messages: the first is a database
    // problem, the second an unknown or inactive operator.
    if (!query.exec()) {
        ReportStartupError(
            QStringLiteral("Não foi possível ler o operador no banco de dados geral: %1")
                .arg(query.lastError().text()));
        return false;
    }
    if (!query.next()) {
        ReportStartupError(
            QStringLiteral("O operador %1 não está cadastrado como ativo no banco de dados geral "
                           "(%2).")
                .arg(code, dtmDBGeral::DisplayName()));
        return false;
    }
    // Replaces the code as typed with its padded form, the one that matched the row and that Run
    // then copies to the connection.
    session_.SetOperator(code, query.value(0).toString());
    return true;
}

// A smoke run for tools: the screen is created and shown with no one facing it. An error shown
// meanwhile (the screen could not connect, say) fails the run: the screen's own handlers report
// it and carry on, as they do for a person.
int THost::RunHeadless() {
    if (!options_.open) return 0;
    // The count is compared before and after, so errors shown earlier do not fail the opening: 2
    // before and 2 after gives 0, 2 and 3 gives 1.
    const int errorsBefore = Application().ErrorsShown();
    try {
        package_.IniProc();
    } catch (const std::exception& e) {
        Application().HandleException(e);
        return 1;
    }
    return Application().ErrorsShown() > errorsBefore ? 1 : 0;
}

// The locals are destroyed in reverse order: the view first, then the observer reset, then the
// window.
int THost::RunWithView() {
    THostWindow window(session_, [this] { OpenCalendar(); });
    // The status bar follows the screens' connections while the window is there.
    session_.Connection().stateObserver = [&window] { window.ShowConnectionState(); };
    // The observer holds a reference to the window, while the settings belong to the session and
    // live on. Clearing it here, on any way out, keeps a later state change from calling into a
    // destroyed window.
    struct TObserverReset {
        TConnectionSettings& settings;
        ~TObserverReset() { settings.stateObserver = nullptr; }
    } observerReset{session_.Connection()};
    TQtView view(window, window.MdiArea());
    mainForm_->Show();
    window.show();
    // A zero timer fires only once the event loop runs, so the calendar opens after the main
    // window has been shown.
    if (options_.open) QTimer::singleShot(0, &window, [this] { OpenCalendar(); });
    return QApplication::exec();
}

void THost::OpenCalendar() {
    Application().RunInput([this] { package_.IniProc(); });
}
