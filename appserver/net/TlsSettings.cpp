#include "net/TlsSettings.h"

#include <QCommandLineParser>
#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>

#include "base/Log.h"

namespace kov::appserver {

namespace {

std::variant<QByteArray, QString> readFile(const QString& path, const char* what) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Não foi possível ler o %1 %2: %3")
            .arg(QString::fromUtf8(what), path, file.errorString());
    return file.readAll();
}

QSslKey keyOf(const QByteArray& pem) {
    for (const QSsl::KeyAlgorithm algorithm : {QSsl::Rsa, QSsl::Ec, QSsl::Dsa}) {
        QSslKey key(pem, algorithm, QSsl::Pem, QSsl::PrivateKey);
        if (!key.isNull()) return key;
    }
    return {};
}

}  // namespace

QList<QCommandLineOption> TlsSettings::options() {
    return {
        {QString::fromLatin1(kCertOption),
         QStringLiteral("Certificado do servidor em PEM (a cadeia intermediária pode vir depois "
                        "dele); com --tls-key, a porta fala JSON-RPC dentro de TLS."),
         QStringLiteral("ARQUIVO")},
        {QString::fromLatin1(kKeyOption),
         QStringLiteral("Chave privada do certificado, em PEM e sem senha (legível só pelo "
                        "usuário do serviço)."),
         QStringLiteral("ARQUIVO")},
    };
}

void TlsSettings::describe(QCommandLineParser& parser) {
    parser.addOptions(options());
}

std::variant<std::optional<TlsSettings>, QString> TlsSettings::read(
    const QCommandLineParser& parser) {
    const QString cert = parser.value(QString::fromLatin1(kCertOption));
    const QString key = parser.value(QString::fromLatin1(kKeyOption));
    if (cert.isEmpty() && key.isEmpty()) return std::optional<TlsSettings>();
    if (cert.isEmpty() || key.isEmpty())
        return QStringLiteral("--tls-cert e --tls-key vão juntas: informe as duas.");
    std::variant<TlsSettings, QString> loaded = load(cert, key);
    if (const QString* reason = std::get_if<QString>(&loaded)) return *reason;
    return std::optional<TlsSettings>(std::get<TlsSettings>(std::move(loaded)));
}

std::variant<TlsSettings, QString> TlsSettings::load(const QString& certFile,
                                                     const QString& keyFile) {
    if (!QSslSocket::supportsSsl())
        return QStringLiteral("TLS indisponível: o Qt não carregou a biblioteca OpenSSL (%1).")
            .arg(QSslSocket::activeBackend());
    std::variant<QByteArray, QString> certPem = readFile(certFile, "certificado");
    if (const QString* reason = std::get_if<QString>(&certPem)) return *reason;
    std::variant<QByteArray, QString> keyPem = readFile(keyFile, "arquivo de chave");
    if (const QString* reason = std::get_if<QString>(&keyPem)) return *reason;
    const QList<QSslCertificate> chain =
        QSslCertificate::fromData(std::get<QByteArray>(certPem), QSsl::Pem);
    if (chain.isEmpty() || chain.first().isNull())
        return QStringLiteral("O arquivo %1 não contém um certificado PEM.").arg(certFile);
    const QSslKey key = keyOf(std::get<QByteArray>(keyPem));
    if (key.isNull())
        return QStringLiteral("O arquivo %1 não contém uma chave privada PEM sem senha.")
            .arg(keyFile);
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificateChain(chain);
    configuration.setPrivateKey(key);
    // The clients prove themselves with the access token, not with certificates.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    configuration.setProtocol(QSsl::TlsV1_2OrLater);
    return TlsSettings(configuration);
}

QSslSocket* TlsSettings::accept(qintptr descriptor, QObject* parent) const {
    auto* socket = new QSslSocket(parent);
    socket->setSslConfiguration(m_configuration);
    if (socket->setSocketDescriptor(descriptor)) socket->startServerEncryption();
    return socket;
}

void warnIfPlainBeyondLoopback(const QHostAddress& address, bool tls) {
    if (tls || address.isLoopback()) return;
    qCWarning(lcAppServer).noquote()
        << QStringLiteral(
               "listening on %1 without TLS: tokens and days cross the network in "
               "clear; use --tls-cert and --tls-key")
               .arg(address.toString());
}

}  // namespace kov::appserver
