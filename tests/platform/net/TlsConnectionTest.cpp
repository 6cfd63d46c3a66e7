// TLS between the connection and the real server, with certificates made here by openssl: the
// right authority and name connect; a wrong name (RFC 6125: a common name that matches does not
// count when the alternative names name another host) or an unknown issuer is refused with a clear
// message; the server refuses to start on a key or certificate it cannot use.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "TestCertificates.h"
#include "TestServer.h"
#include "TestSession.h"
#include "core/Exceptions.h"
#include "net/NetConnection.h"

namespace {

// QSslCertificate::fromPath gives an empty list, not an error, when no file matches, so `name`
// must be one for which the certificates directory holds a .pem file. The tests here ask for "ca"
// and "other-ca".
QList<QSslCertificate> Authority(const TTestCertificates& certificates, const QString& name) {
    return QSslCertificate::fromPath(certificates.Path(name + ".pem"));
}

// One row of the client-side table: what the server presents, what the client trusts and what it
// dials. `name` also becomes the gtest case name, so it must be unique and hold only letters and
// digits.
struct TTlsCase {
    const char* name;
    const char* certificate;  // issued by the test authority
    const char* authority;
    const char* host;     // the name the client connects to
    // Only the tail of the message, in UTF-8; the test puts the fixed opening with host and port
    // before it.
    const char* failure;  // empty: the connect works
};

// The refused rows change as little as possible from an accepted one: WrongName differs from
// RightAuthorityAndName in the certificate alone, UnknownIssuer in the authority alone. That way
// the expected reason is the only one that can apply.
const TTlsCase kCases[] = {
    {"RightAuthorityAndName", "server", "ca", "127.0.0.1", ""},
    {"RightDnsName", "server", "ca", "localhost", ""},
    {"WrongName", "elsewhere", "ca", "127.0.0.1",
     "o certificado do servidor não é válido para o nome 127.0.0.1"},
    {"UnknownIssuer", "server", "other-ca", "127.0.0.1",
     "o certificado do servidor não foi emitido por uma autoridade confiável"},
    {"CommonNameAddressButAlternativeNamesElsewhere", "cn-address", "ca", "127.0.0.1",
     "o certificado do servidor não é válido para o nome 127.0.0.1"},
    {"CommonNameHostButAlternativeNamesElsewhere", "cn-localhost", "ca", "localhost",
     "o certificado do servidor não é válido para o nome localhost"},
    {"CommonNameOnlyStillCounts", "cn-only", "ca", "localhost", ""},
};

// The certificates of every test of the suite, made once.
class TlsTest : public ::testing::Test {
protected:
    // gtest calls this once for each suite built on the fixture, so the plain TlsTest cases and
    // the two parameterized suites each get a fresh set. Suites run one after another, which is
    // why they can share one static pointer.
    static void SetUpTestSuite() {
        certificates = new TTestCertificates;
        certificates->Issue("server", "IP:127.0.0.1,DNS:localhost");
        certificates->Issue("elsewhere", "DNS:outro.exemplo");
        certificates->Issue("cn-address", "DNS:outro.exemplo", {.commonName = "127.0.0.1"});
        certificates->Issue("cn-localhost", "DNS:outro.exemplo", {.commonName = "localhost"});
        certificates->Issue("cn-only", "", {.commonName = "localhost"});
        // A negative number of days puts the end of validity in the past; the name is right, so
        // the date is what the server has to object to.
        certificates->Issue("expired", "IP:127.0.0.1", {.commonName = {}, .days = -1});
        // The start date behind `notYetValid` must stay in step with the 2099-01-01 that the
        // CertificateNotYetValid row expects in the log.
        certificates->Issue("future", "IP:127.0.0.1",
                            {.commonName = {}, .days = 0, .notYetValid = true});
    }
    static void TearDownTestSuite() {
        delete certificates;
        certificates = nullptr;
    }
    // A session whose connections speak TLS, trusting `authorities` only.
    static std::unique_ptr<TTestSession> TlsSession(int port,
                                                    const QList<QSslCertificate>& authorities) {
        auto session = std::make_unique<TTestSession>(QStringLiteral("000000000001"),
                                                      QStringLiteral("Teste"), port);
        // The TLS settings go on the session's connection, and the tests set none on their
        // TNetConnection. They therefore create the session first and hold it in a local, which
        // outlives the connection declared after it.
        session->Connection().tls = true;
        session->Connection().authorities = authorities;
        return session;
    }

    static inline TTestCertificates* certificates = nullptr;
};

class TlsConnectionTest : public TlsTest, public ::testing::WithParamInterface<TTlsCase> {};

TEST_P(TlsConnectionTest, TheServerCertificateAndNameAreVerified) {
    const TTlsCase& c = GetParam();
    const QString cert = QString::fromLatin1(c.certificate);
    // Certificate and key share a stem, so the server always starts with a matching pair and any
    // refusal comes from the client's side.
    TTestServer server(TTestServer::Store::SQLite,
                       {"--tls-cert", certificates->Path(cert + ".pem"), "--tls-key",
                        certificates->Path(cert + ".key")});
    const auto session =
        TlsSession(server.Port(), Authority(*certificates, QString::fromLatin1(c.authority)));
    TNetConnection connection(nullptr);
    connection.SetServerName("KOV13000.rdmCalendOper");
    connection.SetHost(QString::fromLatin1(c.host));
    connection.SetPort(server.Port());
    QString failure;
    // Connecting and a first call are both inside the try, so an accepted row also proves that a
    // request gets through, and an error from either step ends up in `failure`.
    try {
        connection.SetConnected(true);
        connection.AppServer().Call("GetFeriOper", {TRemoteArg::Text("")});
    } catch (const ERemoteError& e) {
        failure = e.Message();
    }
    if (!*c.failure) {
        EXPECT_EQ(failure.toStdString(), "");
        EXPECT_TRUE(connection.Connected());
    } else {
        EXPECT_EQ(failure.toStdString(),
                  QStringLiteral("Não foi possível conectar ao servidor de aplicação %1:%2: %3")
                      .arg(QString::fromLatin1(c.host))
                      .arg(server.Port())
                      .arg(QString::fromUtf8(c.failure))
                      .toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TlsConnectionTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain client on a TLS port, or a TLS client on a plain one, gets no answer it could misread.
TEST_F(TlsTest, APlainServerIsRefusedByATlsClient) {
    TTestServer server;
    const auto session = TlsSession(server.Port(), Authority(*certificates, "ca"));
    TNetConnection connection(nullptr);
    connection.SetServerName("KOV13000.rdmCalendOper");
    connection.SetPort(server.Port());
    EXPECT_THROW(connection.SetConnected(true), ERemoteError);
    EXPECT_FALSE(connection.Connected());
}

// Runs the server binary directly, for starts that are expected to end by themselves. It waits at
// most ten seconds; a server still running then is killed when the QProcess goes out of scope.
QProcess::ExitStatus RunServer(const QStringList& args, int& code, QString& log) {
    QProcess server;
    server.start(QStringLiteral(KOV_APPSERVER_BIN), args);
    server.waitForFinished(10000);
    code = server.exitCode();
    log = QString::fromUtf8(server.readAllStandardError());
    return server.exitStatus();
}

struct TRefusedSetUp {
    const char* name;
    const char* certificate;  // a file of the test's certificates
    const char* key;          // one of them, "missing" for none there, "" for no --tls-key
    bool keyOpenToOthers;     // a copy of the key with mode 0644
    const char* message;
};

// `message` is a fragment looked for in the server's log. KeyOpenToOthers and the two date rows
// use a certificate with its own key, so nothing but the mode or the date can be the reason for
// the refusal.
const TRefusedSetUp kRefusedSetUps[] = {
    {"KeyCannotBeRead", "server.pem", "missing", false, "Não foi possível ler o arquivo de chave"},
    {"NoKeyOption", "server.pem", "", false, "--tls-key"},
    {"KeyOfAnotherCertificate", "server.pem", "elsewhere.key", false, "não é a do certificado"},
    {"KeyOpenToOthers", "server.pem", "server.key", true,
     "pode ser lido ou alterado por outros usuários"},
    {"ExpiredCertificate", "expired.pem", "expired.key", false, "venceu em"},
    {"CertificateNotYetValid", "future.pem", "future.key", false, "só vale a partir de 2099-01-01"},
};

class TlsSetUpTest : public TlsTest, public ::testing::WithParamInterface<TRefusedSetUp> {};

TEST_P(TlsSetUpTest, IsRefusedAtStartWithExitTwoAndTheReason) {
    const TRefusedSetUp& c = GetParam();
    QTemporaryDir dir;
    // Everything apart from TLS is valid: a port chosen by the system, and a new SQLite database
    // in a temporary directory with its schema created.
    QStringList args{"--port",
                     "0",
                     "--database",
                     "sqlite:" + dir.filePath("db.sqlite"),
                     "--create-schema",
                     "--tls-cert",
                     certificates->Path(QString::fromLatin1(c.certificate))};
    QString key = certificates->Path(QString::fromLatin1(c.key));
    if (QLatin1String(c.key) == QLatin1String("missing")) key = dir.filePath("missing.key");
    // The mode is changed on a copy because server.key is shared with the other tests of the
    // suite. The ASSERTs stop the test if the copy cannot be prepared, since the server would then
    // refuse for another reason.
    if (c.keyOpenToOthers) {
        const QString copy = dir.filePath("shared.key");
        ASSERT_TRUE(QFile::copy(key, copy));
        ASSERT_TRUE(QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ReadGroup |
                                                    QFileDevice::ReadOther));
        key = copy;
    }
    // An empty `key` leaves the option out altogether, which is a different case from naming a
    // file that does not exist.
    if (*c.key) args << "--tls-key" << key;
    int code = 0;
    QString log;
    RunServer(args, code, log);
    EXPECT_EQ(code, 2) << log.toStdString();
    EXPECT_TRUE(log.contains(QString::fromUtf8(c.message))) << log.toStdString();
    // The refusal must come before the server starts to listen, not after it has already announced
    // its port.
    EXPECT_FALSE(log.contains("listening on")) << log.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, TlsSetUpTest, ::testing::ValuesIn(kRefusedSetUps),
                         [](const auto& info) { return std::string(info.param.name); });

// The start says that TLS is on and with which certificate; a client that does not speak TLS is
// logged as a failed handshake.
TEST_F(TlsTest, TheLogNamesTheCertificateAndTheFailedHandshakes) {
    TTestServer server(TTestServer::Store::SQLite, {"--tls-cert", certificates->Path("server.pem"),
                                                    "--tls-key", certificates->Path("server.key")});
    const QString started = QString::fromUtf8(server.Log());
    // The alternative names are expected with DNS first, although the certificate was issued with
    // IP first. The text stops at "valid until" because the date after it depends on the day of
    // the run.
    EXPECT_TRUE(started.contains("TLS on: certificate " + certificates->Path("server.pem") +
                                 " for server (DNS:localhost, IP:127.0.0.1), issued by "
                                 "Autoridade de Teste ca, valid until"))
        << started.toStdString();
    // A bare socket sends the JSON unencrypted, which a TNetConnection under a TLS session would
    // not do.
    QTcpSocket plain;
    plain.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(server.Port()));
    ASSERT_TRUE(plain.waitForConnected(5000));
    plain.write("{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"Open\",\"params\":[]}\n");
    // Waiting also pushes out the buffered write; the server must then close the connection by
    // itself within five seconds.
    EXPECT_TRUE(plain.waitForDisconnected(5000));
    // The server is stopped before its log is read again, so that the line about the closed
    // connection is already there.
    server.Stop();
    const QString log = QString::fromUtf8(server.Log());
    // Zero messages shows that the Open request, though well-formed JSON, was never taken as one.
    EXPECT_TRUE(log.contains("closed after 0 message(s): TLS handshake failed"))
        << log.toStdString();
}

TEST(PlainServer, ListeningBeyondLoopbackWithoutTlsWarns) {
    TTestServer server(TTestServer::Store::SQLite, {"--listen", "0.0.0.0"});
    EXPECT_TRUE(server.Log().contains("without TLS")) << server.Log().toStdString();
    // The counterpart with the default options: without it, a warning logged at every start would
    // pass too.
    TTestServer local;
    EXPECT_FALSE(local.Log().contains("without TLS"));
}

}  // namespace
