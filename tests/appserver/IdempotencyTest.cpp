// Saves with an idempotency key, on both databases: a repeat is answered from the record and
// applies nothing; the key with other parameters is refused; a failed save records nothing.
#include <QJsonDocument>

#include "ServerTest.h"
#include "TestRequests.h"

namespace kov::appserver::test {
namespace {

const QJsonObject kOk{{"ok", true}};

// The reply as compact JSON, streamed into the checks so that a failed one shows what the server
// answered.
std::string text(const QJsonObject& value) {
    return QJsonDocument(value).toJson(QJsonDocument::Compact).toStdString();
}

// Whether a save was accepted. A reply without "status", such as a JSON-RPC error, also gives
// false: each missing step yields an empty object and toBool() falls back to false. A test that
// cares why a save was refused must check the message as well.
bool ok(const QJsonObject& result) {
    return result.value("status").toObject().value("ok").toBool();
}

// Runs each of its tests once per backend; the test parameter is the database the server is
// started on.
class IdempotencyTest : public ServerTest, public testing::WithParamInterface<TestBackend> {
protected:
    void SetUp() override { startServer(GetParam()); }

    // Sends the key as the second positional parameter, after the change log. The caller passes
    // the client, so a repeat can come over another connection.
    QJsonObject keyedSave(RpcClient& client, const QJsonArray& changes, const QString& key) {
        return client.call(qualified("SetFeriOper"), {changeLog(changes), key});
    }
};

TEST_P(IdempotencyTest, ARepeatedSaveIsAnsweredFromTheRecordAndAppliedOnce) {
    RpcClient client(port());
    const QJsonArray changes{insertChange(kOperator1, ole(2025, 12, 25), "Natal")};
    const QString key = QStringLiteral("6f1c2b9e-0d1a-4c43-9e55-3f1b2a7c8d90");
    EXPECT_EQ(keyedSave(client, changes, key), QJsonObject({{"status", kOk}}));
    // Applied again, the insert would fail: the day is there already.
    RpcClient other(port());
    // The repeat comes over a second connection, so the record has to be found by the key and not
    // by the connection that made it.
    EXPECT_EQ(keyedSave(other, changes, key), QJsonObject({{"status", kOk}}));
    EXPECT_EQ(database().rows(), QStringList({"000000000001|2025-12-25|Natal"}));
    // The same changes without a key are refused, which shows that the keyed repeat succeeded
    // without being applied.
    const QJsonObject unkeyed = client.call(qualified("SetFeriOper"), {changeLog(changes)});
    EXPECT_FALSE(ok(unkeyed)) << text(unkeyed);
}

TEST_P(IdempotencyTest, TheSameKeyWithOtherParametersIsRefusedAndWritesNothing) {
    RpcClient client(port());
    ASSERT_TRUE(
        ok(keyedSave(client, {insertChange(kOperator1, ole(2025, 12, 25), "Natal")}, "k1")));
    // Only the date and the description differ from the first save. The 26th is a free day, so
    // nothing but the reused key stands in the way of this insert.
    const QJsonObject other =
        keyedSave(client, {insertChange(kOperator1, ole(2025, 12, 26), "Outro")}, "k1");
    EXPECT_FALSE(ok(other)) << text(other);
    EXPECT_TRUE(other.value("status").toObject().value("message").toString().contains(
        "Chave de idempotência já usada"))
        << text(other);
    // The key was recorded by SetFeriOper and is refused for SetDtFeriOper too. The range covers
    // the whole of 2025, so a removal that ran would take the row of the 25th, which the last
    // check expects to find.
    const QJsonObject range = client.call(
        qualified("SetDtFeriOper"),
        {kOperator1, dateRef(ole(2025, 1, 1)), dateRef(ole(2025, 12, 31)), QString("k1")});
    EXPECT_FALSE(ok(range)) << text(range);
    EXPECT_EQ(database().rows(), QStringList({"000000000001|2025-12-25|Natal"}));
}

TEST_P(IdempotencyTest, AFailedSaveRecordsNothingSoItsKeyStaysUsable) {
    save({insertChange(kOperator1, ole(2025, 12, 25), "Natal")});
    RpcClient client(port());
    // The order matters: the 24th is free and comes first, the 25th is taken and makes the save
    // fail. The 24th must then be undone with it, or the later retry would find that day already
    // there.
    const QJsonArray changes{insertChange(kOperator1, ole(2025, 12, 24), "Véspera"),
                             insertChange(kOperator1, ole(2025, 12, 25), "Natal")};
    EXPECT_FALSE(ok(keyedSave(client, changes, "k2")));
    EXPECT_FALSE(ok(keyedSave(client, changes, "k2")));
    // Removes the day in the way, without a key, so the very same parameters can now succeed under
    // "k2". Had the failure been recorded, the retry would be answered with it or refused.
    client.call(qualified("SetFeriOper"),
                {changeLog({deleteChange(kOperator1, ole(2025, 12, 25), "Natal")})});
    EXPECT_TRUE(ok(keyedSave(client, changes, "k2")));
    EXPECT_EQ(database().rows(),
              QStringList({"000000000001|2025-12-24|Véspera", "000000000001|2025-12-25|Natal"}));
}

// The save on post: one new day under a key, which PostgreSQL writes with its history row and
// its key in one statement.
TEST_P(IdempotencyTest, AOneDaySaveOfADayAlreadyThereFailsAndLeavesItsKeyUsable) {
    save({insertChange(kOperator1, ole(2025, 12, 25), "Natal")});
    RpcClient client(port());
    // Same operator and date as the stored day but another description: the clash is on the day,
    // not on its text.
    const QJsonArray changes{insertChange(kOperator1, ole(2025, 12, 25), "Outro Natal")};
    const QJsonObject refused = keyedSave(client, changes, "k3");
    EXPECT_FALSE(ok(refused)) << text(refused);
    EXPECT_TRUE(refused.value("status").toObject().value("message").toString().contains(
        "já está cadastrado"))
        << text(refused);
    EXPECT_EQ(database().value("SELECT COUNT(*) FROM IDEMPOTENCY_KEYS").toInt(), 0);
    // The one history row belongs to the save that prepared the day; the refused save must add
    // neither a key nor history.
    EXPECT_EQ(database().value("SELECT COUNT(*) FROM HISTFERIOPER").toInt(), 1);
    client.call(qualified("SetFeriOper"),
                {changeLog({deleteChange(kOperator1, ole(2025, 12, 25), "Natal")})});
    EXPECT_TRUE(ok(keyedSave(client, changes, "k3")));
    EXPECT_EQ(database().rows(), QStringList({"000000000001|2025-12-25|Outro Natal"}));
}

// With the day removed in between, a repeat that was applied again would succeed and bring the day
// back. The reply alone could not tell the two apart, so the rows and the history are checked.
TEST_P(IdempotencyTest, ARepeatedOneDaySaveAppliesNothingEvenAfterTheDayWasRemoved) {
    RpcClient client(port());
    const QJsonArray changes{insertChange(kOperator1, ole(2025, 12, 25), "Natal")};
    ASSERT_TRUE(ok(keyedSave(client, changes, "k4")));
    EXPECT_EQ(database().value("SELECT COUNT(*) FROM IDEMPOTENCY_KEYS").toInt(), 1);
    client.call(qualified("SetFeriOper"),
                {changeLog({deleteChange(kOperator1, ole(2025, 12, 25), "Natal")})});
    EXPECT_EQ(keyedSave(client, changes, "k4"), QJsonObject({{"status", kOk}}));
    EXPECT_TRUE(database().rows().isEmpty());
    // The inclusion and the removal; the repeat wrote no history.
    EXPECT_EQ(database().value("SELECT COUNT(*) FROM HISTFERIOPER").toInt(), 2);
}

TEST_P(IdempotencyTest, ARepeatedRangeRemovalGivesItsRefsAgain) {
    save({insertChange(kOperator1, ole(2025, 12, 25), "Natal")});
    RpcClient client(port());
    const QJsonArray params{kOperator1, dateRef(ole(2025, 12, 1)), dateRef(ole(2025, 12, 31)),
                            QString("k3")};
    const QJsonObject first = client.call(qualified("SetDtFeriOper"), params);
    EXPECT_EQ(first.value("status"), kOk) << text(first);
    // Puts a new day inside the range already removed. A repeat that ran again would delete it;
    // one answered from the record returns the first reply whole and leaves this row.
    save({insertChange(kOperator1, ole(2025, 12, 25), "Natal de novo")});
    const QJsonObject repeat = client.call(qualified("SetDtFeriOper"), params);
    EXPECT_EQ(repeat, first);
    EXPECT_EQ(database().rows(), QStringList({"000000000001|2025-12-25|Natal de novo"}));
}

// A key is held as a QJsonValue rather than a text, so that a number and a JSON null can be sent
// too.
struct BadKeyCase {
    const char* name;
    QJsonValue key;
};

// The test parameter is the bad key, which leaves no place for the backend: these cases run on
// SQLite alone.
class BadIdempotencyKeyTest : public ServerTest, public testing::WithParamInterface<BadKeyCase> {
protected:
    void SetUp() override { startServer(TestBackend::Sqlite); }
};

TEST_P(BadIdempotencyKeyTest, IsAnInvalidParamsErrorAndWritesNothing) {
    RpcClient client(port());
    const QJsonObject answer = client.call(
        qualified("SetFeriOper"),
        {changeLog({insertChange(kOperator1, ole(2025, 12, 25), "Natal")}), GetParam().key});
    // A malformed key is a JSON-RPC error with the invalid-params code, unlike a reused key, which
    // is refused through "status".
    EXPECT_EQ(answer.value("error").toObject().value("code"), -32602) << text(answer);
    EXPECT_EQ(answer.value("error").toObject().value("message"),
              "Parâmetro 2 (chave de idempotência) de SetFeriOper: esperado um texto de 1 a 64 "
              "caracteres.");
    EXPECT_TRUE(database().rows().isEmpty());
}

// Keys are compared as sent; a control character would not survive every database (PostgreSQL's
// text ends at a NUL), so two keys could become one there: both databases refuse them alike.
TEST_P(IdempotencyTest, AKeyWithAControlCharacterIsAnInvalidParamsErrorAndWritesNothing) {
    RpcClient client(port());
    // The first two keys differ only after the NUL: cut there, both would be "pref". The NUL is
    // added as a QChar because a plain C string ends at it when turned into a QString. The last
    // two, 0x7f and 0x85, are control characters outside the range below 0x20.
    const QString keys[] = {QStringLiteral("pref") + QChar(0) + "one",
                            QStringLiteral("pref") + QChar(0) + "two",
                            "tab\there",
                            "line\nend",
                            QStringLiteral("del") + QChar(0x7f),
                            QStringLiteral("c1") + QChar(0x85)};
    for (const QString& key : keys) {
        const QJsonObject answer =
            keyedSave(client, {insertChange(kOperator1, ole(2025, 12, 25), "Natal")}, key);
        EXPECT_EQ(answer.value("error").toObject().value("code"), -32602) << text(answer);
        EXPECT_EQ(answer.value("error").toObject().value("message"),
                  "Parâmetro 2 (chave de idempotência) de SetFeriOper: esperado um texto sem "
                  "caracteres de controle.")
            << text(answer);
        // In SetDtFeriOper the key is the fourth parameter, and the same rule must hold there.
        const QJsonObject range =
            client.call(qualified("SetDtFeriOper"),
                        {kOperator1, dateRef(ole(2025, 1, 1)), dateRef(ole(2025, 12, 31)), key});
        EXPECT_EQ(range.value("error").toObject().value("code"), -32602) << text(range);
    }
    EXPECT_TRUE(database().rows().isEmpty());
    EXPECT_EQ(database().value("SELECT COUNT(*) FROM IDEMPOTENCY_KEYS").toInt(), 0);
    // Printable text beyond ASCII is a key like any other.
    EXPECT_TRUE(ok(keyedSave(client, {insertChange(kOperator1, ole(2025, 12, 25), "Natal")},
                             QStringLiteral("chave-ç-€-😀"))));
}

// TooLong has 65 characters, one past the limit of 64. Null shows that an explicit JSON null is
// refused and not taken as a save without a key.
INSTANTIATE_TEST_SUITE_P(
    Keys, BadIdempotencyKeyTest,
    testing::Values(BadKeyCase{"Empty", QString()}, BadKeyCase{"TooLong", QString(65, u'k')},
                    BadKeyCase{"Number", 7}, BadKeyCase{"Null", QJsonValue::Null}),
    [](const testing::TestParamInfo<BadKeyCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Backends, IdempotencyTest,
                         testing::Values(TestBackend::Sqlite, TestBackend::Postgres),
                         [](const testing::TestParamInfo<TestBackend>& info) {
                             return backendName(info.param);
                         });

}  // namespace
}  // namespace kov::appserver::test
