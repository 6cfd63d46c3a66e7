/*
 * Turns the two TLS options into a ready server configuration, or into a Portuguese reason why the
 * server cannot start. read() settles which options were given and hands the paths to load(),
 * which refuses at the first check that fails: OpenSSL support, the key file's permissions, the
 * content of both files, the match of the pair and the dates. Reasons travel as the QString side
 * of a variant. Once loaded, the settings are only read: logStart() reports them and accept()
 * applies them to each connection.
 */
#include "net/TlsSettings.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <QCommandLineParser>
#include <QDateTime>
#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QStringList>
#include <memory>

#include "base/Log.h"
#include "base/SecretFile.h"

namespace kov::appserver {

namespace {

// Gives the file's bytes, or the reason it could not be opened; `what` names the file's role
// inside that sentence. An empty file is no failure here: load() refuses it later, when no
// certificate or key is found in it.
std::variant<QByteArray, QString> readFile(const QString& path, const char* what) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Não foi possível ler o %1 %2: %3")
            .arg(QString::fromUtf8(what), path, file.errorString());
    return file.readAll();
}

// QSslKey must be told the algorithm beforehand, so each is tried until one reads the text. No
// passphrase is passed, so an encrypted key ends as a null key, which load() reports.
QSslKey keyOf(const QByteArray& pem) {
    for (const QSsl::KeyAlgorithm algorithm : {QSsl::Rsa, QSsl::Ec, QSsl::Dsa}) {
        QSslKey key(pem, algorithm, QSsl::Pem, QSsl::PrivateKey);
        if (!key.isNull()) return key;
    }
    return {};
}

// The free function is part of the type, so each OpenSSL object below is released on every return
// path without a deleter being passed at run time.
template <typename T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, std::integral_constant<decltype(Free), Free>>;

// The key's public half is the certificate's (OpenSSL's X509_check_private_key). Both texts are
// PEM that Qt has already read; a key with a passphrase never gets here, and none is asked for.
bool keyFitsCertificate(const QByteArray& certificatePem, const QByteArray& keyPem) {
    // BIO_new_mem_buf() reads the caller's bytes in place and copies nothing, so both arrays must
    // outlive these BIOs.
    const Owned<BIO, BIO_free_all> certificateText(
        BIO_new_mem_buf(certificatePem.constData(), int(certificatePem.size())));
    const Owned<BIO, BIO_free_all> keyText(BIO_new_mem_buf(keyPem.constData(), int(keyPem.size())));
    // With no callback at all, OpenSSL would ask for a passphrase on the terminal, and the start
    // would hang there; a length of 0 makes the read fail instead.
    pem_password_cb* const noPassphrase = [](char*, int, int, void*) { return 0; };
    // Reads just the first certificate of the text, the one that load() also takes as the server's
    // own.
    const Owned<X509, X509_free> certificate(
        PEM_read_bio_X509(certificateText.get(), nullptr, noPassphrase, nullptr));
    const Owned<EVP_PKEY, EVP_PKEY_free> key(
        PEM_read_bio_PrivateKey(keyText.get(), nullptr, noPassphrase, nullptr));
    const bool fits =
        certificate && key && X509_check_private_key(certificate.get(), key.get()) == 1;
    // A failed read or a mismatch leaves entries in this thread's OpenSSL error queue, where a
    // later TLS operation could take them for its own.
    ERR_clear_error();
    return fits;
}

// The inner quotes make UTC literal text in the format; toUTC() makes that label true whatever
// zone the moment came in.
QString dayOf(const QDateTime& moment) {
    return moment.toUTC().toString(QStringLiteral("yyyy-MM-dd hh:mm 'UTC'"));
}

// A certificate out of its validity is refused rather than served: every client that checks it
// (the host does) would refuse each handshake, one by one, while the server looked healthy.
std::optional<QString> outsideValidity(const QSslCertificate& certificate, const QString& file) {
    // One reading of the clock serves both comparisons. Both ends of the validity are inclusive: a
    // certificate whose expiry equals `now` is still accepted.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (certificate.expiryDate() < now)
        return QStringLiteral("O certificado %1 venceu em %2; renove-o.")
            .arg(file, dayOf(certificate.expiryDate()));
    if (certificate.effectiveDate() > now)
        return QStringLiteral("O certificado %1 só vale a partir de %2; confira a data do sistema.")
            .arg(file, dayOf(certificate.effectiveDate()));
    return std::nullopt;
}

// Lists the certificate's alternative names for the log, for example "DNS:localhost"; a
// certificate without any gives an empty text.
QString namesOf(const QSslCertificate& certificate) {
    QStringList names;
    const auto alternatives = certificate.subjectAlternativeNames();
    for (auto it = alternatives.cbegin(); it != alternatives.cend(); ++it)
        names.append(
            (it.key() == QSsl::IpAddressEntry ? QStringLiteral("IP:") : QStringLiteral("DNS:")) +
            it.value());
    return names.join(QStringLiteral(", "));
}

}  // namespace

QList<QCommandLineOption> TlsSettings::options() {
    return {
        {QString::fromLatin1(kCertOption),
         QStringLiteral("Certificado do servidor em PEM (a cadeia intermediária pode vir depois "
                        "dele); com --tls-key, a porta fala JSON-RPC dentro de TLS. Um "
                        "certificado vencido, ou ainda não válido, impede a partida."),
         QStringLiteral("ARQUIVO")},
        {QString::fromLatin1(kKeyOption),
         QStringLiteral("Chave privada do certificado, em PEM e sem senha; o arquivo não pode "
                        "ser legível pelo grupo nem por outros usuários (chmod 600), e uma chave "
                        "que não seja a do certificado impede a partida."),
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
    // An option left out and one given an empty value look the same here: both empty means plain
    // TCP, which is a success holding no settings, not an error.
    if (cert.isEmpty() && key.isEmpty()) return std::optional<TlsSettings>();
    if (cert.isEmpty() || key.isEmpty())
        return QStringLiteral("--tls-cert e --tls-key vão juntas: informe as duas.");
    std::variant<TlsSettings, QString> loaded = load(cert, key);
    if (const QString* reason = std::get_if<QString>(&loaded)) return *reason;
    return std::optional<TlsSettings>(std::get<TlsSettings>(std::move(loaded)));
}

std::variant<TlsSettings, QString> TlsSettings::load(const QString& certFile,
                                                     const QString& keyFile) {
    // Asked first, since without the OpenSSL library Qt could read neither certificate nor key,
    // and the later messages would blame the files.
    if (!QSslSocket::supportsSsl())
        return QStringLiteral("TLS indisponível: o Qt não carregou a biblioteca OpenSSL (%1).")
            .arg(QSslSocket::activeBackend());
    // The permissions are checked before the key is read, so a shared key file is refused whatever
    // it holds.
    if (std::optional<QString> shared =
            SecretFile::refuseIfShared(keyFile, QStringLiteral("O arquivo de chave")))
        return *shared;
    std::variant<QByteArray, QString> certPem = readFile(certFile, "certificado");
    if (const QString* reason = std::get_if<QString>(&certPem)) return *reason;
    std::variant<QByteArray, QString> keyPem = readFile(keyFile, "arquivo de chave");
    if (const QString* reason = std::get_if<QString>(&keyPem)) return *reason;
    const QList<QSslCertificate> chain =
        QSslCertificate::fromData(std::get<QByteArray>(certPem), QSsl::Pem);
    // fromData() gives an empty list, not an error, when the text holds no certificate. The first
    // one found is the server's own, so intermediates must come after it in the file.
    if (chain.isEmpty() || chain.first().isNull())
        return QStringLiteral("O arquivo %1 não contém um certificado PEM.").arg(certFile);
    const QSslKey key = keyOf(std::get<QByteArray>(keyPem));
    if (key.isNull())
        return QStringLiteral("O arquivo %1 não contém uma chave privada PEM sem senha.")
            .arg(keyFile);
    // Both texts are known to parse by now, so a refusal here can be put down to the pair itself.
    if (!keyFitsCertificate(std::get<QByteArray>(certPem), std::get<QByteArray>(keyPem)))
        return QStringLiteral("A chave %1 não é a do certificado %2: informe o par certo.")
            .arg(keyFile, certFile);
    if (std::optional<QString> invalid = outsideValidity(chain.first(), certFile)) return *invalid;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificateChain(chain);
    configuration.setPrivateKey(key);
    // The clients prove themselves with the access token, not with certificates.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    // Clients that offer nothing newer than TLS 1.1 fail the handshake.
    configuration.setProtocol(QSsl::TlsV1_2OrLater);
    return TlsSettings(configuration, certFile);
}

void TlsSettings::logStart() const {
    const QSslCertificate certificate = m_configuration.localCertificate();
    qCInfo(lcAppServer).noquote()
        << QStringLiteral("TLS on: certificate %1 for %2 (%3), issued by %4, valid until %5")
               .arg(m_certificateFile,
                    certificate.subjectInfo(QSslCertificate::CommonName).join(u','),
                    namesOf(certificate),
                    certificate.issuerInfo(QSslCertificate::CommonName).join(u','),
                    dayOf(certificate.expiryDate()));
    // daysTo() counts midnights, not spans of 24 hours: from 23:00 to 01:00 the next day is 1, and
    // an expiry later today is 0. With the limit at 30, a result of 29 warns and 30 does not.
    const qint64 daysLeft = QDateTime::currentDateTimeUtc().daysTo(certificate.expiryDate());
    if (daysLeft < kExpiryWarningDays) {
        qCWarning(lcAppServer).noquote()
            << QStringLiteral("the TLS certificate %1 expires in %2 day(s), on %3: renew it")
                   .arg(m_certificateFile)
                   .arg(daysLeft)
                   .arg(dayOf(certificate.expiryDate()));
    }
}

// The configuration is set before startServerEncryption(), which needs the certificate and key to
// answer the client. That call only begins the handshake; it goes on in the event loop, so the
// socket comes back not yet encrypted.
QSslSocket* TlsSettings::accept(qintptr descriptor, QObject* parent) const {
    auto* socket = new QSslSocket(parent);
    socket->setSslConfiguration(m_configuration);
    if (socket->setSocketDescriptor(descriptor)) socket->startServerEncryption();
    return socket;
}

// An address that means every interface is not loopback, so listening on all of them warns too.
void warnIfPlainBeyondLoopback(const QHostAddress& address, bool tls) {
    if (tls || address.isLoopback()) return;
    qCWarning(lcAppServer).noquote()
        << QStringLiteral(
               "listening on %1 without TLS: tokens and days cross the network in "
               "clear; use --tls-cert and --tls-key")
               .arg(address.toString());
}

}  // namespace kov::appserver
