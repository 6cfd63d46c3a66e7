// The history of the days on both databases: a row per changed day, in the change's own
// transaction, naming the session's operator (the token's when the token file ties one to it);
// GetHistFeriOper by operator and range; the purge, refused unless the token names an operator,
// and recorded itself.
#include <QJsonDocument>
#include <QTemporaryDir>

#include "OwnerOnlyFile.h"
#include "ServerTest.h"
#include "TestRequests.h"

namespace kov::appserver::test {
namespace {

const QString kOperator3 = QStringLiteral("000000000003");
const QString kOperator5 = QStringLiteral("000000000005");
const QString kTiedToken = QStringLiteral(
    "token-da-ana-0123456789abcdefghijklmnopqrstuv");  // tied to operator 5 ("5" padded)
const QString kBareToken = QStringLiteral("token-da-estacao-0123456789abcdefghijklmnopqrstuv");

std::string text(const QJsonValue& value) {
    return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact).toStdString();
}

bool ok(const QJsonObject& result) {
    return result.value("status").toObject().value("ok").toBool();
}

// A history row without its moment: "day kind old new who", the day as yyyy-MM-dd.
QString rowText(const QJsonArray& row) {
    const QDate day = QDate(1899, 12, 30).addDays(qint64(row.at(1).toDouble()));
    return QStringList{row.at(0).toString(), day.toString(Qt::ISODate), row.at(2).toString(),
                       row.at(3).toString(), row.at(4).toString(),      row.at(6).toString()}
        .join(u'|');
}

// A server without token file.
class HistoryTest : public ServerTest, public testing::WithParamInterface<TestBackend> {
protected:
    void SetUp() override { startServer(GetParam()); }

    // A connection that opened the module with that token and named that operator.
    std::unique_ptr<RpcClient> session(const QString& token, const QString& operatorCode) {
        auto client = std::make_unique<RpcClient>(port());
        const QJsonObject opened = client->call("Open", {kModule, token, operatorCode});
        EXPECT_EQ(opened.value("module").toString(), kModule) << text(opened);
        return client;
    }

    static QJsonObject saveOn(RpcClient& client, const QJsonArray& changes) {
        return client.call("SetFeriOper", {changeLog(changes)});
    }

    static QJsonArray historyRows(RpcClient& client, const QString& code,
                                  QDate first = {2000, 1, 1}, QDate last = {2099, 12, 31}) {
        const QJsonObject result = client.call(
            "GetHistFeriOper", {code, date(ole(first.year(), first.month(), first.day())),
                                date(ole(last.year(), last.month(), last.day()))});
        EXPECT_TRUE(ok(result)) << text(result);
        return result.value("packet").toObject().value("rows").toArray();
    }

    static QStringList history(RpcClient& client, const QString& code, QDate first = {2000, 1, 1},
                               QDate last = {2099, 12, 31}) {
        QStringList rows;
        for (const QJsonValue& row : historyRows(client, code, first, last))
            rows << rowText(row.toArray());
        return rows;
    }

    QJsonObject purge(RpcClient& client, const QString& code, QDate before) {
        return client.call("PurgeHistFeriOper",
                           {code, date(ole(before.year(), before.month(), before.day()))});
    }

    int historyCount() { return database().value("SELECT COUNT(*) FROM HISTFERIOPER").toInt(); }
};

// A server whose token file ties one token to operator 5 and leaves another bare.
class TokenHistoryTest : public HistoryTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        const QString tokens = m_folder.filePath("tokens");
        ASSERT_TRUE(
            WriteOwnerOnlyFile(tokens, (kTiedToken + "  5\n\n" + kBareToken + "\n").toUtf8()));
        startServer(GetParam(), {"--token-file", tokens});
    }

private:
    QTemporaryDir m_folder;
};

TEST_P(HistoryTest, EachKindOfChangeIsOneRowPerDayNamingTheSessionsOperator) {
    auto client = session("", kOperator3);
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    ASSERT_TRUE(ok(saveOn(*client, {insertChange(kOperator1, ole(2020, 12, 24), "Véspera"),
                                    insertChange(kOperator1, ole(2020, 12, 25), QJsonValue())})));
    ASSERT_TRUE(
        ok(saveOn(*client, {modifyChange(dayValues(kOperator1, ole(2020, 12, 25), ""),
                                         dayValues(kOperator1, ole(2020, 12, 25), "Natal"))})));
    // Moved to another day: the old day is removed, the new one included.
    ASSERT_TRUE(
        ok(saveOn(*client, {modifyChange(dayValues(kOperator1, ole(2020, 12, 24), "Véspera"),
                                         dayValues(kOperator1, ole(2020, 12, 31), "Réveillon"))})));
    ASSERT_TRUE(ok(saveOn(*client, {deleteChange(kOperator1, ole(2020, 12, 25), "Natal")})));
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    EXPECT_EQ(history(*client, kOperator1),
              QStringList({"000000000001|2020-12-24|inclusão||Véspera|000000000003",
                           "000000000001|2020-12-25|inclusão|||000000000003",
                           "000000000001|2020-12-25|alteração||Natal|000000000003",
                           "000000000001|2020-12-24|exclusão|Véspera||000000000003",
                           "000000000001|2020-12-31|inclusão||Réveillon|000000000003",
                           "000000000001|2020-12-25|exclusão|Natal||000000000003"}));
    const QJsonObject result = client->call(
        "GetHistFeriOper", {kOperator1, date(ole(2020, 1, 1)), date(ole(2020, 12, 31))});
    const QJsonObject packet = result.value("packet").toObject();
    QStringList fields;
    for (const QJsonValue& field : packet.value("fields").toArray())
        fields << field.toObject().value("name").toString();
    EXPECT_EQ(fields, QStringList({"CDOPERADOR", "DTFERIOPER", "TPALTERACAO", "DSANTERIOR",
                                   "DSNOVA", "DTALTERACAO", "CDOPERSESSAO"}));
    // The moment is an OLE date with the time of day as its fraction, in UTC.
    for (const QJsonValue& row : packet.value("rows").toArray()) {
        const double moment = row.toArray().at(5).toDouble();
        const qint64 ms = qint64((moment - 25569.0) * 86400000.0 + 0.5);
        EXPECT_GE(ms, before - 1);
        EXPECT_LE(ms, after + 1);
    }
}

TEST_P(HistoryTest, ARangeRemovalWritesARowPerRemovedDayAndAFailedSaveWritesNone) {
    save({insertChange(kOperator1, ole(2020, 7, 1), "Férias"),
          insertChange(kOperator1, ole(2020, 7, 3), QJsonValue()),
          insertChange(kOperator1, ole(2020, 8, 1), "Depois"),
          insertChange(kOperator2, ole(2020, 7, 2), "Outro operador")});
    auto client = session("", kOperator3);
    const QJsonObject removed = client->call(
        "SetDtFeriOper", {kOperator1, dateRef(ole(2020, 7, 1)), dateRef(ole(2020, 7, 31))});
    ASSERT_TRUE(ok(removed)) << text(removed);
    // The second change fails: the first one's row and its history go with it.
    EXPECT_FALSE(ok(saveOn(*client, {insertChange(kOperator1, ole(2020, 9, 1), "Um"),
                                     insertChange(kOperator1, ole(2020, 8, 1), "Repetido")})));
    EXPECT_EQ(history(*client, kOperator1, {2020, 7, 1}, {2020, 12, 31}),
              QStringList({"000000000001|2020-07-01|inclusão||Férias|",
                           "000000000001|2020-07-03|inclusão|||",
                           "000000000001|2020-08-01|inclusão||Depois|",
                           "000000000001|2020-07-01|exclusão|Férias||000000000003",
                           "000000000001|2020-07-03|exclusão|||000000000003"}));
    EXPECT_EQ(history(*client, kOperator1, {2020, 7, 2}, {2020, 7, 31}),
              QStringList({"000000000001|2020-07-03|inclusão|||",
                           "000000000001|2020-07-03|exclusão|||000000000003"}));
    EXPECT_EQ(history(*client, kOperator2),
              QStringList({"000000000002|2020-07-02|inclusão||Outro operador|"}));
    EXPECT_EQ(history(*client, ""), QStringList()) << "the empty code reads nothing";
}

TEST_P(TokenHistoryTest, TheTokensOperatorWinsOverTheOneTheClientNames) {
    auto tied = session(kTiedToken, kOperator3);
    ASSERT_TRUE(ok(saveOn(*tied, {insertChange(kOperator1, ole(2020, 1, 1), "Ano Novo")})));
    auto bare = session(kBareToken, kOperator3);
    ASSERT_TRUE(ok(saveOn(*bare, {insertChange(kOperator1, ole(2020, 1, 2), "Dia 2")})));
    // Authenticate alone ties the session too; the client names nobody.
    RpcClient authenticated(port());
    ASSERT_EQ(authenticated.call("Authenticate", {kTiedToken}).value("authenticated"), true);
    ASSERT_TRUE(ok(authenticated.call(
        qualified("SetFeriOper"), {changeLog({insertChange(kOperator1, ole(2020, 1, 3), "")})})));
    EXPECT_EQ(history(*tied, kOperator1),
              QStringList({"000000000001|2020-01-01|inclusão||Ano Novo|000000000005",
                           "000000000001|2020-01-02|inclusão||Dia 2|000000000003",
                           "000000000001|2020-01-03|inclusão|||000000000005"}));
}

TEST_P(TokenHistoryTest, APurgeIsRefusedUnlessTheTokenNamesAnOperator) {
    auto bare = session(kBareToken, kOperator3);
    ASSERT_TRUE(ok(saveOn(*bare, {insertChange(kOperator1, ole(2020, 1, 1), "Ano Novo")})));
    const QJsonObject refused = purge(*bare, kOperator1, {2100, 1, 1});
    EXPECT_FALSE(ok(refused)) << text(refused);
    EXPECT_TRUE(refused.value("status").toObject().value("message").toString().startsWith(
        "Expurgo do histórico recusado"))
        << text(refused);
    EXPECT_EQ(historyCount(), 1);
}

TEST_P(HistoryTest, APurgeWithoutTokenFileIsRefused) {
    auto client = session("", kOperator3);
    ASSERT_TRUE(ok(saveOn(*client, {insertChange(kOperator1, ole(2020, 1, 1), "Ano Novo")})));
    EXPECT_FALSE(ok(purge(*client, "", {2100, 1, 1})));
    EXPECT_EQ(historyCount(), 1);
}

TEST_P(TokenHistoryTest, APurgeErasesWhatWasWrittenBeforeTheDayAndRecordsItself) {
    auto admin = session(kTiedToken, "");
    ASSERT_TRUE(ok(saveOn(*admin, {insertChange(kOperator1, ole(2020, 1, 1), "Antigo"),
                                   insertChange(kOperator1, ole(2020, 1, 2), "Recente"),
                                   insertChange(kOperator2, ole(2020, 1, 1), "Antigo do 2")})));
    // Rows written in 1999, as a test may age them (the protocol never changes a row).
    database().exec(
        "UPDATE HISTFERIOPER SET DTALTERACAO = 915148800000 WHERE DSNOVA LIKE 'Antigo%'");
    const QJsonObject purged = purge(*admin, kOperator1, {2000, 1, 1});
    ASSERT_TRUE(ok(purged)) << text(purged);
    EXPECT_EQ(purged.value("purged").toInt(), 1);
    EXPECT_EQ(
        history(*admin, kOperator1),
        QStringList({"000000000001|2020-01-02|inclusão||Recente|000000000005",
                     "000000000001|2000-01-01|expurgo||1 registro(s) expurgado(s)|000000000005"}));
    EXPECT_EQ(history(*admin, kOperator2),
              QStringList({"000000000002|2020-01-01|inclusão||Antigo do 2|000000000005"}));
    // Every operator's: the purge is seen in each one's history.
    const QJsonObject all = purge(*admin, "", {2000, 1, 1});
    ASSERT_TRUE(ok(all)) << text(all);
    EXPECT_EQ(all.value("purged").toInt(), 1);
    EXPECT_EQ(history(*admin, kOperator2),
              QStringList({"|2000-01-01|expurgo||1 registro(s) expurgado(s)|000000000005"}));
    EXPECT_TRUE(
        server().WaitForLog("history purged by operator 000000000005: 1 row(s) of every "
                            "operator written before 2000-01-01"))
        << server().Log().toStdString();
}

TEST_P(HistoryTest, OpenRefusesAnOperatorCodeThatIsNotOne) {
    RpcClient client(port());
    const QJsonObject refused = client.call("Open", {kModule, "", "12"});
    EXPECT_EQ(refused.value("error").toObject().value("code").toInt(), -32602) << text(refused);
}

// A refused Open changes nothing of the session: neither the operator that later changes name
// nor, below, the token it carried.
TEST_P(HistoryTest, ARefusedOpenLeavesTheSessionsOperatorAsItWas) {
    struct Case {
        const char* name;
        QString openedBefore;  // the operator of a successful Open before; null for no Open
        QString named;         // who the history names afterwards
    };
    const Case cases[] = {{"after an Open naming operator 3", kOperator3, kOperator3},
                          {"on a connection that opened nothing", QString(), QString()}};
    const double days[] = {ole(2020, 3, 1), ole(2020, 3, 2)};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        RpcClient client(port());
        if (!cases[i].openedBefore.isNull()) {
            ASSERT_EQ(client.call("Open", {kModule, "", cases[i].openedBefore}).value("module"),
                      kModule);
        }
        const QJsonObject refused = client.call("Open", {"Bogus", "", kOperator5});
        EXPECT_EQ(refused.value("error").toObject().value("code").toInt(), -32001) << text(refused);
        ASSERT_TRUE(ok(client.call(qualified("SetFeriOper"),
                                   {changeLog({insertChange(kOperator1, days[i], "Dia")})})));
    }
    EXPECT_EQ(history(*session("", ""), kOperator1, {2020, 3, 1}, {2020, 3, 31}),
              QStringList({"000000000001|2020-03-01|inclusão||Dia|000000000003",
                           "000000000001|2020-03-02|inclusão||Dia|"}));
}

TEST_P(TokenHistoryTest, ARefusedOpenDoesNotLetItsTokenIn) {
    RpcClient client(port());
    const QJsonObject refused = client.call("Open", {"Bogus", kTiedToken, ""});
    EXPECT_EQ(refused.value("error").toObject().value("code").toInt(), -32001) << text(refused);
    const QJsonObject denied = client.call(
        qualified("SetFeriOper"), {changeLog({insertChange(kOperator1, ole(2020, 3, 1), "")})});
    EXPECT_EQ(denied.value("error").toObject().value("code").toInt(), -32003) << text(denied);
    EXPECT_TRUE(client.waitClosed());
    EXPECT_TRUE(database().rows().isEmpty());
}

std::string nameOf(const testing::TestParamInfo<TestBackend>& info) {
    return backendName(info.param);
}

INSTANTIATE_TEST_SUITE_P(Backends, HistoryTest,
                         testing::Values(TestBackend::Sqlite, TestBackend::Postgres), nameOf);
INSTANTIATE_TEST_SUITE_P(Backends, TokenHistoryTest,
                         testing::Values(TestBackend::Sqlite, TestBackend::Postgres), nameOf);

}  // namespace
}  // namespace kov::appserver::test
