// TLS for the server's port: the certificate and key of --tls-cert and --tls-key, loaded once at
// start into a configuration that every connection shares, and the step that turns an accepted
// descriptor into a socket speaking TLS (Qt's OpenSSL backend). Without the options the port
// speaks plain JSON-RPC, and a server listening beyond loopback that way says so in its log.
#pragma once

#include <QCommandLineOption>
#include <QHostAddress>
#include <QList>
#include <QSslConfiguration>
#include <QString>
#include <optional>
#include <variant>

class QCommandLineParser;
class QObject;
class QSslSocket;

namespace kov::appserver {

class TlsSettings {
public:
    static constexpr char kCertOption[] = "tls-cert";
    static constexpr char kKeyOption[] = "tls-key";

    // --tls-cert and --tls-key (with their Portuguese help texts), in the server's one option
    // table; describe() declares them on `parser`.
    static QList<QCommandLineOption> options();
    static void describe(QCommandLineParser& parser);
    // A certificate that ends within this many days is warned about at start.
    static constexpr qint64 kExpiryWarningDays = 30;

    // Null when neither option is given; a Portuguese reason when only one is, or a file cannot be
    // read, holds no certificate or key, the key is not the certificate's, the key file may be
    // read by others than its owner, or the certificate is expired or not yet valid.
    static std::variant<std::optional<TlsSettings>, QString> read(const QCommandLineParser& parser);
    // The certificate file in PEM (the chain of intermediate certificates may follow it) and the
    // private key, PEM, RSA or EC, without a passphrase.
    static std::variant<TlsSettings, QString> load(const QString& certFile, const QString& keyFile);

    // Takes the accepted descriptor into a socket owned by `parent` that has started the server
    // side of the handshake; data read from it is the decrypted stream. A descriptor that cannot
    // be taken gives a socket in the unconnected state.
    QSslSocket* accept(qintptr descriptor, QObject* parent) const;

    const QSslConfiguration& configuration() const { return m_configuration; }
    // Logs that TLS is on, with the certificate's file, names, issuer and end of validity, and a
    // warning when it ends within kExpiryWarningDays.
    void logStart() const;

private:
    TlsSettings(QSslConfiguration configuration, QString certificateFile)
        : m_configuration(std::move(configuration)),
          m_certificateFile(std::move(certificateFile)) {}

    QSslConfiguration m_configuration;
    QString m_certificateFile;
};

// Logs a warning when the address reaches beyond this machine and `tls` is off: tokens and days
// would cross the network in clear.
void warnIfPlainBeyondLoopback(const QHostAddress& address, bool tls);

}  // namespace kov::appserver
