// Every kind of bad input in one table: each is refused with the right error or failure status,
// and nothing is written. One row (forty accented characters) is the accepted edge beside them.
#include <QJsonDocument>

#include "ServerTest.h"
#include "TestRequests.h"

namespace kov::appserver::test {
namespace {

// The outcome picks the branch of the test's switch: RpcError reads the reply's error object,
// Failure reads result.status with ok false, and Ok wants result.status to be exactly {"ok":
// true}. It also decides whether the stored rows must stay identical or grow by one.
enum class Outcome { RpcError, Failure, Ok };

// One request line together with the answer it must get. The fields are positional in the three
// builders below, so a new field belongs at the end or in all three.
struct BadInput {
    std::string name;
    QByteArray bytes;  // sent as they are
    Outcome outcome;
    int errorCode = 0;    // Outcome::RpcError
    QString messagePart;  // found in the error or status message
    bool closes = false;  // the server closes the connection after answering
};

// Keeps test listings short: the over-long row holds a megabyte.
void PrintTo(const BadInput& input, std::ostream* out) {
    *out << input.name;
}

// Seeded before each row: operator 1 has 25/12/2025 "Natal".
const double kNatal = ole(2025, 12, 25);

// The fixed id 7 is enough because the test sends one row per connection and never looks at the id
// that comes back.
QByteArray call(const QString& method, const QJsonArray& params) {
    return requestLine(7, method, params);
}
// Builds the bytes of a save without sending anything; they go out when the test runs the row.
QByteArray save(const QJsonArray& changes) {
    return call(qualified("SetFeriOper"), {changeLog(changes)});
}

// A row without a part holds an empty text, which any message contains, so such a row checks the
// error code alone.
BadInput rpcError(std::string name, QByteArray bytes, int code, QString part = {}) {
    return {std::move(name), std::move(bytes), Outcome::RpcError, code, std::move(part)};
}

// The error code stays 0 and is not read: a refusal by the method itself arrives as a result whose
// status is false, not as a JSON-RPC error.
BadInput failure(std::string name, QByteArray bytes, QString part) {
    return {std::move(name), std::move(bytes), Outcome::Failure, 0, std::move(part)};
}

// Needs no message part, since the Ok branch compares the whole status object.
BadInput accepted(std::string name, QByteArray bytes) {
    return {std::move(name), std::move(bytes), Outcome::Ok, 0, {}};
}

// The rows are made while the parameters are generated, before a fixture or server exists, so they
// may rest on constants and request builders but not on a port or a database.
std::vector<BadInput> badInputs() {
    // QJsonArray copies are independent, so one list can gain a field and the other lose its last
    // without touching each other. The ExtraField and MissingField rows send them with an empty
    // second argument, which leaves the field list as the thing to refuse.
    QJsonArray fourFields = feriOperFields();
    fourFields.append(QJsonObject{{"name", "EXTRA"}, {"type", "string"}, {"size", 5}});
    QJsonArray twoFields = feriOperFields();
    twoFields.removeLast();
    const QString good = QStringLiteral("Dia bom");
    // Fractions of a day are times: kNatal + 0.5 is noon on the 25th and kNatal - 0.25 is 18:00 on
    // the 24th. The two description rows mark the limit from both sides: 41 plain letters are
    // refused, while 40 "ç", which take 80 bytes in UTF-8, are accepted, so the limit counts
    // characters and not bytes.
    std::vector<BadInput> cases = {
        rpcError("MalformedJson", "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\n", -32700),
        rpcError("NotAnObject", "42\n", -32600),
        rpcError("NoJsonrpcMember",
                 "{\"id\":1,\"method\":\"Open\",\"params\":[\"KOV13000.rdmCalendOper\"]}\n",
                 -32600),
        rpcError("EmptyBatch", "[]\n", -32600),
        rpcError("UnknownMethod", call(qualified("GetNada"), {kOperator1}), -32601, "GetNada"),
        rpcError("UnknownModuleInName", call("KOV99999.rdmNada.GetFeriOper", {kOperator1}), -32001,
                 "KOV99999.rdmNada"),
        rpcError("UnknownModuleOpened", call("Open", {"KOV99999.rdmNada"}), -32001,
                 "KOV99999.rdmNada"),
        rpcError("NoModuleOpen", call("GetFeriOper", {kOperator1}), -32002, "Open"),
        rpcError("TooFewParams", call(qualified("GetPesqOper"), {kOperator1}), -32602,
                 "GetPesqOper espera 2"),
        rpcError("TooManyParams", call(qualified("GetFeriOper"), {kOperator1, kOperator1}), -32602,
                 "GetFeriOper espera 1"),
        rpcError("CodeNotText", call(qualified("GetFeriOper"), {1}), -32602, "Parâmetro 1"),
        rpcError("DayNotADate", call(qualified("GetPesqOper"), {kOperator1, kNatal}), -32602,
                 "Parâmetro 2"),
        rpcError("DayByReference", call(qualified("GetPesqOper"), {kOperator1, dateRef(kNatal)}),
                 -32602, "Parâmetro 2"),
        rpcError("RangeByValue",
                 call(qualified("SetDtFeriOper"), {kOperator1, dateRef(kNatal), date(kNatal)}),
                 -32602, "Parâmetro 3"),
        rpcError("NamedParams",
                 "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"KOV13000.rdmCalendOper.GetFeriOper\","
                 "\"params\":{\"code\":\"1\"}}\n",
                 -32602),
        rpcError("ChangeLogNotAnObject", call(qualified("SetFeriOper"), {"delta"}), -32602,
                 "Parâmetro 1"),
        failure("ShortCode", call(qualified("GetFeriOper"), {"123"}), "12 dígitos"),
        failure(
            "CodeWithLetter",
            call(qualified("SetDtFeriOper"), {"00000000000a", dateRef(kNatal), dateRef(kNatal)}),
            "12 dígitos"),
        failure("EmptyCodeRemovesNothing",
                call(qualified("SetDtFeriOper"), {"", dateRef(kNatal), dateRef(kNatal)}),
                "12 dígitos"),
        failure("DayWithTime", call(qualified("GetPesqOper"), {kOperator1, date(kNatal + 0.5)}),
                "sem hora"),
        failure(
            "RangeWithTime",
            call(qualified("SetDtFeriOper"), {kOperator1, dateRef(kNatal - 0.25), dateRef(kNatal)}),
            "sem hora"),
        failure("InsertWithTime", save({insertChange(kOperator1, kNatal + 1.25, good)}),
                "sem hora"),
        failure("InsertShortCode", save({insertChange("1", kNatal + 1, good)}), "12 dígitos"),
        failure("Description41", save({insertChange(kOperator1, kNatal + 1, QString(41, u'a'))}),
                "40 caracteres"),
        accepted("Description40Accented",
                 save({insertChange(kOperator1, kNatal + 1, QString(40, u'ç'))})),
        failure("InsertExistingDay", save({insertChange(kOperator1, kNatal, "Outro")}),
                "já está cadastrado"),
        failure("StaleModify",
                save({modifyChange(dayValues(kOperator1, kNatal, "Natal antigo"),
                                   dayValues(kOperator1, kNatal, "Novo"))}),
                "alterado ou excluído por outro usuário"),
        failure("StaleDelete", save({deleteChange(kOperator1, kNatal, "Outro")}),
                "alterado ou excluído por outro usuário"),
        failure("DeleteOfMissingDay", save({deleteChange(kOperator1, kNatal + 1, "Natal")}),
                "alterado ou excluído por outro usuário"),
        failure("ExtraField", call(qualified("SetFeriOper"), {changeLogWithFields(fourFields, {})}),
                "campos"),
        failure("MissingField",
                call(qualified("SetFeriOper"), {changeLogWithFields(twoFields, {})}), "campos"),
        failure("UnknownKind",
                call(qualified("SetFeriOper"),
                     {changeLog({QJsonObject{{"kind", "upsert"},
                                             {"new", dayValues(kOperator1, kNatal + 1, good)}}})}),
                "kind"),
        failure("WrongValueCount",
                call(qualified("SetFeriOper"),
                     {changeLog({QJsonObject{{"kind", "insert"},
                                             {"new", QJsonArray{kOperator1, kNatal + 1}}}})}),
                "valores"),
        failure("NullCode",
                save({QJsonObject{{"kind", "insert"},
                                  {"new", QJsonArray{QJsonValue::Null, kNatal + 1, good}}}}),
                "nulos"),
        failure("NoChangesList",
                call(qualified("SetFeriOper"), {QJsonObject{{"fields", feriOperFields()}}}),
                "changes"),
        failure("OneBadChangeAmongGoodOnes",
                save({insertChange(kOperator1, kNatal + 1, good),
                      insertChange(kOperator1, kNatal + 2, QString(41, u'x'))}),
                "Alteração 2"),
        failure("ConflictAfterWritesRollsBack",
                save({deleteChange(kOperator1, kNatal, "Natal"),
                      insertChange(kOperator1, kNatal + 1, good),
                      modifyChange(dayValues(kOperator1, kNatal + 3, "x"),
                                   dayValues(kOperator1, kNatal + 3, "y"))}),
                "Alteração 3"),
    };
    // The text inside params alone is 1024 * 1024 + 16 = 1048592 bytes, so the line passes 1 MiB
    // whatever the envelope around it adds.
    BadInput tooLong = rpcError("MessageOverTheBound",
                                "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"Open\",\"params\":[\"" +
                                    QByteArray(1024 * 1024 + 16, 'x') + "\"]}\n",
                                -32004);
    // Set by hand because rpcError has no argument for it; it makes the test wait for the close
    // instead of making a second call.
    tooLong.closes = true;
    cases.push_back(tooLong);
    return cases;
}

// The parameter is a pair, the backend first and the row second. SetUp reads the first and the
// test body the second, so the order must match the Combine call at the end.
class BadInputTest : public ServerTest,
                     public testing::WithParamInterface<std::tuple<TestBackend, BadInput>> {
protected:
    // Runs before each row on each backend, so no row sees what another one stored.
    void SetUp() override {
        startServer(std::get<0>(GetParam()));
        // A skip or fatal failure inside startServer returns from that function alone. Without
        // this check the seeding would go on with no server behind it.
        if (IsSkipped() || HasFatalFailure()) return;
        // Several rows lean on this day: InsertExistingDay collides with it, StaleModify and
        // StaleDelete quote a different old description, and ConflictAfterWritesRollsBack deletes
        // it before its third change fails.
        save({insertChange(kOperator1, kNatal, "Natal")});
    }
};

TEST_P(BadInputTest, IsRefusedAndWritesNothing) {
    const BadInput& input = std::get<1>(GetParam());
    // Taken after the seeding and before the row is sent, so any difference later comes from the
    // row itself.
    const QStringList before = database().rows();
    RpcClient client(port());
    client.send(input.bytes);
    // With no reply, value_or gives null and toObject an empty object. The checks below then fail
    // with a readable message instead of dereferencing an empty optional.
    const QJsonObject response = client.readReply().value_or(QJsonValue()).toObject();
    const std::string shown = QJsonDocument(response).toJson().toStdString();
    // Stays empty when the reply is a JSON-RPC error, so a Failure row answered by the wrong kind
    // of refusal cannot match.
    const QJsonObject status = response.value("result").toObject().value("status").toObject();
    switch (input.outcome) {
        case Outcome::RpcError:
            EXPECT_EQ(response.value("error").toObject().value("code").toInt(), input.errorCode)
                << shown;
            EXPECT_TRUE(response.value("error").toObject().value("message").toString().contains(
                input.messagePart))
                << shown;
            break;
        case Outcome::Failure:
            // A missing "ok" is an undefined value, which does not equal false, so a reply without
            // a status fails here too.
            EXPECT_EQ(status.value("ok"), false) << shown;
            EXPECT_TRUE(status.value("message").toString().contains(input.messagePart)) << shown;
            break;
        case Outcome::Ok:
            EXPECT_EQ(status, QJsonObject({{"ok", true}})) << shown;
            break;
    }
    // The second call goes over the same client on purpose: if a bad line left the server out of
    // step with the stream, the next answer on that connection would show it.
    if (input.closes) {
        EXPECT_TRUE(client.waitClosed());
    } else {
        // Still serving: the refusal did not cost the connection.
        EXPECT_EQ(client.call(qualified("GetFeriOper"), {""}, 8).value("status"),
                  QJsonObject({{"ok", true}}));
    }
    const QStringList after = database().rows();
    if (input.outcome == Outcome::Ok) {
        EXPECT_EQ(after.size(), before.size() + 1);
    } else {
        // Compares contents, not counts. In ConflictAfterWritesRollsBack the first two changes
        // delete the 25th and insert the 26th, so a save left half applied would still hold one
        // row and a size check would pass.
        EXPECT_EQ(after, before);
    }
}

// Crosses both backends with all rows. The backend and row name form the test name, so row names
// must be unique and keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BadInputTest,
                         testing::Combine(testing::Values(TestBackend::Sqlite,
                                                          TestBackend::Postgres),
                                          testing::ValuesIn(badInputs())),
                         [](const testing::TestParamInfo<std::tuple<TestBackend, BadInput>>& info) {
                             return backendName(std::get<0>(info.param)) + "_" +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace kov::appserver::test
