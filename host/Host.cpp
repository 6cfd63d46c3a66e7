#include "Host.h"

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QTimer>

#include "HostMainForm.h"
#include "HostOptions.h"
#include "HostSession.h"
#include "HostWindow.h"
#include "core/Application.h"
#include "core/Exceptions.h"
#include "data/GeneralDatabase.h"
#include "net/NetConnection.h"
#include "qt/QtView.h"
#include "services/Consiste.h"
#include "services/Orvalo.h"

THost::THost(THostSession& session, const THostOptions& options)
    : session_(session), options_(options) {}

int THost::Run() {
    QString error;
    if (!package_.Load(TPackageLibrary::DefaultPath(), error)) {
        QTextStream(stderr) << error << '\n';
        return 2;
    }
    if (!OpenGeneralDatabase() || !CheckSessionOperator()) {
        dtmDBGeral::Close();
        return 1;
    }
    Orvalo::SetSession(&session_);
    TNetConnection::SetAccessToken(session_.AccessToken());
    TNetConnection::SetReconnect(options_.reconexao);
    TNetConnection::SetTls(options_.tls, session_.TlsAuthorities());
    TNetConnection::SetSessionOperator(Consiste::Ajusta(session_.Operador(), 12));
    package_.Initialize();
    Application().CreateForm(mainForm_);
    Application().SetMainForm(mainForm_);

    const int code = options_.headless ? RunHeadless() : RunWithView();

    Application().FreeAllForms();
    mainForm_ = nullptr;
    package_.Finalize();
    package_.Unload();
    TNetConnection::SetAccessToken(QString());
    TNetConnection::SetReconnect(true);
    TNetConnection::SetTls(false);
    TNetConnection::SetSessionOperator(QString());
    Orvalo::SetSession(nullptr);
    dtmDBGeral::Close();
    return code;
}

bool THost::OpenGeneralDatabase() {
    try {
        dtmDBGeral::Open(options_.banco);
    } catch (const Exception& e) {
        QTextStream(stderr) << e.Message() << '\n';
        return false;
    }
    return true;
}

bool THost::CheckSessionOperator() {
    const QString code = Consiste::Ajusta(session_.Operador(), 12);
    if (code.isEmpty()) {
        QTextStream(stderr) << "Informe o operador da sessão (--operador).\n";
        return false;
    }
    QSqlQuery query(dtmDBGeral::Database());
    query.prepare(QStringLiteral(
        "SELECT NMOPERADOR FROM OPERADOR WHERE CDOPERADOR = ? AND IDOPERATIVO = 'A'"));
    query.addBindValue(code);
    if (!query.exec()) {
        QTextStream(stderr) << "Não foi possível ler o operador no banco de dados geral: "
                            << query.lastError().text() << '\n';
        return false;
    }
    if (!query.next()) {
        QTextStream(stderr) << QStringLiteral(
                                   "O operador %1 não está cadastrado como ativo no banco de dados "
                                   "geral (%2).\n")
                                   .arg(code, dtmDBGeral::DisplayName());
        return false;
    }
    session_.SetOperator(code, query.value(0).toString());
    return true;
}

// A smoke run for tools: the screen is created and shown with no one facing it.
int THost::RunHeadless() {
    if (!options_.open) return 0;
    try {
        package_.IniProc();
    } catch (const std::exception& e) {
        Application().HandleException(e);
        return 1;
    }
    return 0;
}

int THost::RunWithView() {
    THostWindow window([this] { OpenCalendar(); });
    TQtView view(window, window.MdiArea());
    mainForm_->Show();
    window.show();
    if (options_.open) QTimer::singleShot(0, &window, [this] { OpenCalendar(); });
    return QApplication::exec();
}

void THost::OpenCalendar() {
    Application().RunInput([this] { package_.IniProc(); });
}
