/*
 * Keeps one pointer to the host's session and forwards the module's calls to it. The accessors go
 * through Installed(), which raises when the pointer is null, so they need SetSession to have run
 * first.
 */
#include "Orvalo.h"

#include <QStringList>

#include "Session.h"
#include "core/Exceptions.h"
#include "net/NetConnection.h"

namespace Orvalo {

namespace {

TSession* installed = nullptr;

TSession& Installed() {
    if (!installed)
        throw EInvalidOperation(
            QStringLiteral("Nenhuma sessão do sistema está ativa: entre no sistema antes de abrir "
                           "esta tela."));
    return *installed;
}

// Checks the type instead of converting, since toString() would quietly turn a number 5 into the
// name "5".
QStringList TableNames(const QVariantList& tables) {
    QStringList names;
    for (const QVariant& table : tables) {
        if (table.typeId() != QMetaType::QString)
            throw EConvertError(
                QStringLiteral("Lista de tabelas do cache local inválida: um item não é texto."));
        names << table.toString();
    }
    return names;
}

}  // namespace

void SetSession(TSession* session) {
    installed = session;
    // The connections get a pointer into the session itself, so it must be reset together with the
    // session.
    TNetConnection::UseSessionSettings(session ? &session->Connection() : nullptr);
}

// Unlike the accessors below, this returns null when no session is installed.
TSession* Session() {
    return installed;
}

QString Operador() {
    return Installed().Operador();
}

QString NomeOperador() {
    return Installed().NomeOperador();
}

QString WebURL() {
    return Installed().WebURL();
}

int WebPort() {
    return Installed().WebPort();
}

QString AccessToken() {
    return Installed().AccessToken();
}

void AtualizaLocalCache(const QVariantList& tables) {
    TSession& session = Installed();
    session.AtualizaLocalCache(TableNames(tables));
}

}  // namespace Orvalo
