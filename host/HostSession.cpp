/*
 * Holds what the session learns after the options are parsed. The constructor copies the operator,
 * server and port, and the two readers then fill in the TLS authorities and the token from files,
 * each returning false with a message in error when it fails.
 */
#include "HostSession.h"

#include <QFile>

#include "HostOptions.h"

THostSession::THostSession(const THostOptions& options)
    : operador_(options.operador), servidor_(options.servidor), porta_(options.porta) {}

bool THostSession::ReadTlsAuthorities(const QString& path, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Não foi possível ler o arquivo de autoridades TLS %1: %2")
                    .arg(path, file.errorString());
        return false;
    }
    // fromData reports no error of its own, so an empty list is the sign that nothing in the file
    // was a PEM certificate.
    tlsAuthorities_ = QSslCertificate::fromData(file.readAll(), QSsl::Pem);
    if (tlsAuthorities_.isEmpty()) {
        error = QStringLiteral("O arquivo %1 não contém certificados PEM.").arg(path);
        return false;
    }
    return true;
}

bool THostSession::ReadToken(const QString& path, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Não foi possível ler o arquivo de token %1: %2")
                    .arg(path, file.errorString());
        return false;
    }
    token_ = QString::fromUtf8(file.readAll()).trimmed();
    return true;
}
