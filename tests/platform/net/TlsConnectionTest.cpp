// TLS between the connection and the real server, with certificates made here by openssl: the
// right authority and name connect; a wrong name or an unknown issuer is refused with a clear
// message; the server refuses to start on a key it cannot read.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "TestServer.h"
#include "TestSession.h"
#include "core/Exceptions.h"
#include "net/NetConnection.h"

namespace {

// A throwaway authority and certificates it signs, each for the names given.
class TTestCertificates {
public:
    TTestCertificates() {
        Run({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
             "-keyout", Path("ca.key"), "-out", Path("ca.pem"), "-days", "2", "-subj",
             "/CN=Autoridade de Teste"});
        Run({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
             "-keyout", Path("other-ca.key"), "-out", Path("other-ca.pem"), "-days", "2", "-subj",
             "/CN=Outra"});
    }
    // Makes NAME.pem and NAME.key for the subject alternative names, signed by the authority.
    void Issue(const QString& name, const QString& altNames) {
        QFile ext(Path(name + ".ext"));
        ext.open(QIODevice::WriteOnly);
        ext.write(("subjectAltName=" + altNames + "\n").toUtf8());
        ext.close();
        Run({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
             "-keyout", Path(name + ".key"), "-out", Path(name + ".csr"), "-subj", "/CN=" + name});
        Run({"x509", "-req", "-in", Path(name + ".csr"), "-CA", Path("ca.pem"), "-CAkey",
             Path("ca.key"), "-CAcreateserial", "-out", Path(name + ".pem"), "-days", "2",
             "-extfile", Path(name + ".ext")});
    }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QList<QSslCertificate> Authority(const QString& name) const {
        return QSslCertificate::fromPath(Path(name + ".pem"));
    }

private:
    void Run(const QStringList& args) {
        QProcess openssl;
        openssl.start("openssl", args);
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
            throw std::runtime_error("openssl " + args.join(' ').toStdString() + ": " +
                                     openssl.readAllStandardError().toStdString());
    }

    QTemporaryDir dir_;
};

struct TTlsCase {
    const char* name;
    const char* certificate;  // issued by the test authority
    const char* authority;
    const char* failure;  // empty: the connect works
};

const TTlsCase kCases[] = {
    {"RightAuthorityAndName", "server", "ca", ""},
    {"WrongName", "elsewhere", "ca",
     "o certificado do servidor não é válido para o nome 127.0.0.1"},
    {"UnknownIssuer", "server", "other-ca",
     "o certificado do servidor não foi emitido por uma autoridade confiável"},
};

class TlsConnectionTest : public ::testing::TestWithParam<TTlsCase> {
protected:
    static void SetUpTestSuite() {
        certificates = new TTestCertificates;
        certificates->Issue("server", "IP:127.0.0.1,DNS:localhost");
        certificates->Issue("elsewhere", "DNS:outro.exemplo");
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
        session->Connection().tls = true;
        session->Connection().authorities = authorities;
        return session;
    }

    static inline TTestCertificates* certificates = nullptr;
};

TEST_P(TlsConnectionTest, TheServerCertificateAndNameAreVerified) {
    const TTlsCase& c = GetParam();
    const QString cert = QString::fromLatin1(c.certificate);
    TTestServer server(TTestServer::Store::SQLite,
                       {"--tls-cert", certificates->Path(cert + ".pem"), "--tls-key",
                        certificates->Path(cert + ".key")});
    const auto session =
        TlsSession(server.Port(), certificates->Authority(QString::fromLatin1(c.authority)));
    TNetConnection connection(nullptr);
    connection.SetServerName("KOV13000.rdmCalendOper");
    connection.SetHost("127.0.0.1");
    connection.SetPort(server.Port());
    QString failure;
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
        EXPECT_EQ(
            failure.toStdString(),
            QStringLiteral("Não foi possível conectar ao servidor de aplicação 127.0.0.1:%1: %2")
                .arg(server.Port())
                .arg(QString::fromUtf8(c.failure))
                .toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TlsConnectionTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain client on a TLS port, or a TLS client on a plain one, gets no answer it could misread.
TEST_F(TlsConnectionTest, APlainServerIsRefusedByATlsClient) {
    TTestServer server;
    const auto session = TlsSession(server.Port(), certificates->Authority("ca"));
    TNetConnection connection(nullptr);
    connection.SetServerName("KOV13000.rdmCalendOper");
    connection.SetPort(server.Port());
    EXPECT_THROW(connection.SetConnected(true), ERemoteError);
    EXPECT_FALSE(connection.Connected());
}

QProcess::ExitStatus RunServer(const QStringList& args, int& code, QString& log) {
    QProcess server;
    server.start(QStringLiteral(KOV_APPSERVER_BIN), args);
    server.waitForFinished(10000);
    code = server.exitCode();
    log = QString::fromUtf8(server.readAllStandardError());
    return server.exitStatus();
}

TEST_F(TlsConnectionTest, AServerWhoseKeyCannotBeReadDoesNotStart) {
    QTemporaryDir dir;
    int code = 0;
    QString log;
    RunServer(
        {"--port", "0", "--database", "sqlite:" + dir.filePath("db.sqlite"), "--create-schema",
         "--tls-cert", certificates->Path("server.pem"), "--tls-key", dir.filePath("missing.key")},
        code, log);
    EXPECT_EQ(code, 2);
    EXPECT_TRUE(log.contains("Não foi possível ler o arquivo de chave")) << log.toStdString();
    RunServer({"--port", "0", "--tls-cert", certificates->Path("server.pem")}, code, log);
    EXPECT_EQ(code, 2);
    EXPECT_TRUE(log.contains("--tls-key")) << log.toStdString();
}

TEST(PlainServer, ListeningBeyondLoopbackWithoutTlsWarns) {
    TTestServer server(TTestServer::Store::SQLite, {"--listen", "0.0.0.0"});
    EXPECT_TRUE(server.Log().contains("without TLS")) << server.Log().toStdString();
    TTestServer local;
    EXPECT_FALSE(local.Log().contains("without TLS"));
}

}  // namespace
