// The host's login session: the operator from the command line (its stored code and name as the
// general database holds them, once the host has checked it), the server, the access token from
// its file, and the refresh of the local table cache.
#pragma once

#include <QList>
#include <QSslCertificate>

#include "LocalTableCache.h"
#include "services/Session.h"

struct THostOptions;

class THostSession final : public TSession {
public:
    explicit THostSession(const THostOptions& options);

    // Reads the token (surrounding blanks and line ends dropped); false when the file cannot be
    // read. The token itself is never shown or logged.
    bool ReadToken(const QString& path, QString& error);
    // Reads the authorities trusted for the servers' certificates; false when the file cannot be
    // read or holds no PEM certificate.
    bool ReadTlsAuthorities(const QString& path, QString& error);
    const QList<QSslCertificate>& TlsAuthorities() const { return tlsAuthorities_; }
    // The logged-in operator as table OPERADOR stores it.
    void SetOperator(const QString& code, const QString& name) {
        operador_ = code;
        nome_ = name;
    }

    QString Operador() const override { return operador_; }
    QString NomeOperador() const override { return nome_; }
    QString WebURL() const override { return servidor_; }
    int WebPort() const override { return porta_; }
    QString AccessToken() const override { return token_; }
    void AtualizaLocalCache(const QStringList& tables) override { cache_.Refresh(tables); }

    const TLocalTableCache& Cache() const { return cache_; }

private:
    QString operador_;
    QString nome_;
    QString servidor_;
    int porta_;
    QString token_;
    QList<QSslCertificate> tlsAuthorities_;
    TLocalTableCache cache_;
};
