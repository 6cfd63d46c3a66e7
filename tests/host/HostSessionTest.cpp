// The host's session: what it tells the module, and the count of cache refreshes per table.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "HostOptions.h"
#include "HostSession.h"
#include "services/Orvalo.h"

namespace {

// Parse expects the program's name first, as in argv, so it is put before the arguments. A failed
// EXPECT marks the calling test as failed but does not stop it, and the options come back as Parse
// left them.
THostOptions Options(const QStringList& args) {
    THostOptions options;
    QString error;
    EXPECT_TRUE(options.Parse(QStringList{"kov_host"} + args, error)) << error.toStdString();
    return options;
}

TEST(HostSessionTest, TellsTheModuleTheCommandLinesOperatorAndServer) {
    THostSession session(
        Options({"--operador", " 000000000007 ", "--servidor", "10.0.0.5", "--porta", "9000"}));
    // Orvalo is given a pointer to a local object, so the session has to be taken out again before
    // the test ends; otherwise later calls would reach a destroyed one.
    Orvalo::SetSession(&session);
    EXPECT_EQ(Orvalo::Operador(), "000000000007");
    // The command line gives only the code, whose surrounding spaces are already gone above; the
    // name arrives through this call.
    session.SetOperator("000000000007", "Bruno Lima");
    EXPECT_EQ(Orvalo::NomeOperador(), "Bruno Lima");
    EXPECT_EQ(Orvalo::WebURL(), "10.0.0.5");
    EXPECT_EQ(Orvalo::WebPort(), 9000);
    EXPECT_EQ(Orvalo::AccessToken(), "");
    Orvalo::SetSession(nullptr);
}

TEST(HostSessionTest, DefaultsToTheLocalServer) {
    THostSession session(Options({}));
    EXPECT_EQ(session.WebURL(), "127.0.0.1");
    EXPECT_EQ(session.WebPort(), 8731);
}

// The list reaches the connection's BeforeConnect as the session's server text; the port is the
// one for names that have none.
TEST(HostSessionTest, SeveralServersReachTheModuleAsTheyWereGiven) {
    THostSession session(Options({"--servidor", "a:8731, b", "--porta", "9000"}));
    EXPECT_EQ(session.WebURL(), "a:8731, b");
    EXPECT_EQ(session.WebPort(), 9000);
}

// The three lists cover a port of zero, a bad port after a good entry, and a list with no name in
// it. Each must also leave a message, not just return false.
TEST(HostSessionTest, AServerListWithABadEntryIsRefused) {
    for (const char* list : {"a:0", "a,b:x", " , "}) {
        THostOptions options;
        QString error;
        EXPECT_FALSE(options.Parse({"kov_host", "--servidor", list}, error)) << list;
        EXPECT_FALSE(error.isEmpty()) << list;
    }
}

TEST(HostSessionTest, ReconnectingIsOnUnlessTurnedOff) {
    EXPECT_TRUE(Options({}).reconexao);
    EXPECT_FALSE(Options({"--sem-reconexao"}).reconexao);
}

TEST(HostSessionTest, AnAuthorityFileTurnsTlsOnAndMustHoldCertificates) {
    EXPECT_FALSE(Options({}).tls);
    EXPECT_TRUE(Options({"--tls"}).tls);
    // Parse accepts a path that does not exist and turns TLS on by the option alone; the file is
    // first looked at in ReadTlsAuthorities.
    const THostOptions options = Options({"--tls-ca", "/nao/existe.pem"});
    EXPECT_TRUE(options.tls);
    THostSession session(options);
    QString error;
    EXPECT_FALSE(session.ReadTlsAuthorities(options.tlsCa, error));
    EXPECT_TRUE(error.contains("/nao/existe.pem")) << error.toStdString();
    QTemporaryDir dir;
    QFile notPem(dir.filePath("ca.pem"));
    ASSERT_TRUE(notPem.open(QIODevice::WriteOnly));
    notPem.write("não é um certificado\n");
    // Closing flushes the buffered text, so the session, which opens the file by name, sees the
    // content and not an empty file.
    notPem.close();
    EXPECT_FALSE(session.ReadTlsAuthorities(notPem.fileName(), error));
    EXPECT_TRUE(error.contains("não contém certificados")) << error.toStdString();
}

// The spaces in front go as well as the "\r\n", so "  abc123\r\n" is read as "abc123".
TEST(HostSessionTest, ReadsTheTokenWithoutItsLineEnd) {
    QTemporaryDir dir;
    QFile file(dir.filePath("token"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("  abc123\r\n");
    file.close();
    THostSession session(Options({}));
    QString error;
    ASSERT_TRUE(session.ReadToken(file.fileName(), error));
    EXPECT_EQ(session.AccessToken(), "abc123");
}

// Each call adds one for every table it names: FERIOPER is in both calls and reaches 2, OPERADOR
// is in the second only and reaches 1, and a table never named reads as 0.
TEST(HostSessionTest, CountsCacheRefreshesPerTable) {
    THostSession session(Options({}));
    Orvalo::SetSession(&session);
    Orvalo::AtualizaLocalCache({QStringLiteral("FERIOPER")});
    Orvalo::AtualizaLocalCache({QStringLiteral("FERIOPER"), QStringLiteral("OPERADOR")});
    Orvalo::SetSession(nullptr);
    EXPECT_EQ(session.Cache().RefreshCount("FERIOPER"), 2);
    EXPECT_EQ(session.Cache().RefreshCount("OPERADOR"), 1);
    EXPECT_EQ(session.Cache().RefreshCount("FERIADO"), 0);
}

}  // namespace
