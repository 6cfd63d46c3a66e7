// The session's operator goes to the server with Open, so that the server's history names it; a
// server that refuses it still opens the module.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include "TestServer.h"
#include "TestSession.h"
#include "net/NetConnection.h"
#include "wire/OleDate.h"

namespace {

class SessionOperatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        connection.SetServerName("KOV13000.rdmCalendOper");
        connection.SetPort(server.Port());
    }

    // Inserts a day through the connection and gives who the history names for it.
    QString AuthorOfAnInsert() {
        using namespace kov::wire;
        connection.SetConnected(true);
        const double day = OleDate::fromDate(QDate(2020, 12, 25));
        const QJsonObject log{
            {"fields",
             QJsonArray{QJsonObject{{"name", "CDOPERADOR"}, {"type", "string"}, {"size", 12}},
                        QJsonObject{{"name", "DTFERIOPER"}, {"type", "datetime"}},
                        QJsonObject{{"name", "DSFERIOPER"}, {"type", "string"}, {"size", 40}}}},
            {"changes",
             QJsonArray{QJsonObject{{"kind", "insert"},
                                    {"new", QJsonArray{"000000000001", day, "Natal"}}}}}};
        connection.AppServer().Call("SetFeriOper", {TRemoteArg::Variant(log)});
        const QList<QVariantList> rows = server.Query("SELECT CDOPERSESSAO FROM HISTFERIOPER");
        return rows.size() == 1 ? rows.first().value(0).toString() : QStringLiteral("?");
    }

    TTestServer server;
    TTestSession session{QStringLiteral("000000000001"), QStringLiteral("Teste"), server.Port()};
    TNetConnection connection{nullptr};
};

TEST_F(SessionOperatorTest, TheSessionsOperatorIsNamedInTheHistory) {
    session.Connection().sessionOperator = "000000000007";
    EXPECT_EQ(AuthorOfAnInsert(), "000000000007");
}

TEST_F(SessionOperatorTest, WithoutOneTheHistoryNamesNobody) {
    EXPECT_EQ(AuthorOfAnInsert(), "");
}

TEST_F(SessionOperatorTest, AnOperatorTheServerRefusesStillOpensTheModule) {
    session.Connection().sessionOperator = "7";
    EXPECT_EQ(AuthorOfAnInsert(), "");
}

}  // namespace
