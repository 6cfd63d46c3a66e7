// Every method of KOV13000.rdmCalendOper against the real server, on SQLite and on PostgreSQL.
#include <QJsonDocument>

#include "ServerTest.h"
#include "TestRequests.h"

namespace kov::appserver::test {
namespace {

const QJsonObject kOk{{"ok", true}};
const QJsonArray kDayFields{QJsonObject{{"name", "DTFERIOPER"}, {"type", "datetime"}}};

// For failure messages. Anything but an object is taken as an array, so a plain value prints as an
// empty one.
std::string text(const QJsonValue& value) {
    return value.isObject() ? QJsonDocument(value.toObject()).toJson().toStdString()
                            : QJsonDocument(value.toArray()).toJson().toStdString();
}

// Each test starts a server on the database of its parameter, so the expectations must hold for
// both.
class ServerMethodsTest : public ServerTest, public testing::WithParamInterface<TestBackend> {
protected:
    void SetUp() override { startServer(GetParam()); }
};

// An empty code is no error: the answer has an ok status and no rows, for the whole reading, the
// single day and the range alike.
TEST_P(ServerMethodsTest, EmptyCodeGivesEmptyPacketsWithTheirFields) {
    RpcClient client(port());
    const QJsonObject all = client.call(qualified("GetFeriOper"), {""});
    // Comparing the whole object also shows that the answer has no member besides status and
    // packet.
    EXPECT_EQ(all, QJsonObject({{"status", kOk},
                                {"packet", QJsonObject{{"fields", feriOperFields()},
                                                       {"rows", QJsonArray()}}}}))
        << text(all);
    const QJsonObject day = client.call(qualified("GetPesqOper"), {"", date(ole(2025, 12, 25))});
    EXPECT_EQ(day.value("packet"), QJsonObject({{"fields", kDayFields}, {"rows", QJsonArray()}}))
        << text(day);
    // The range answer carries refs as well, so only its status and rows are compared here.
    const QJsonObject range = client.call(
        qualified("GetDtFeriOper"), {"", dateRef(ole(2025, 1, 1)), dateRef(ole(2025, 12, 31))});
    EXPECT_EQ(range.value("status"), kOk) << text(range);
    EXPECT_EQ(range.value("packet").toObject().value("rows"), QJsonArray()) << text(range);
}

TEST_P(ServerMethodsTest, GetFeriOperGivesEveryYearOfTheOperatorInDateOrder) {
    // Saved out of date order and mixed with a day of another operator, so both the order and the
    // selection have to come from the reading itself.
    save({insertChange(kOperator1, ole(2027, 3, 1), "Carnaval"),
          insertChange(kOperator1, ole(2025, 12, 25), "Natal"),
          insertChange(kOperator2, ole(2026, 1, 1), "Outro operador"),
          insertChange(kOperator1, ole(2026, 1, 5), QJsonValue::Null)});
    RpcClient client(port());
    const QJsonObject result = client.call(qualified("GetFeriOper"), {kOperator1});
    EXPECT_EQ(result.value("status"), kOk);
    EXPECT_EQ(result.value("packet").toObject().value("fields"), feriOperFields());
    // The day saved with a NULL description, 5 January 2026, comes back with an empty text.
    const QJsonArray expectedRows{dayValues(kOperator1, ole(2025, 12, 25), "Natal"),
                                  dayValues(kOperator1, ole(2026, 1, 5), ""),
                                  dayValues(kOperator1, ole(2027, 3, 1), "Carnaval")};
    EXPECT_EQ(result.value("packet").toObject().value("rows"), expectedRows) << text(result);
}

TEST_P(ServerMethodsTest, GetPesqOperGivesTheDayOrNoRow) {
    save({insertChange(kOperator1, ole(2025, 12, 25), "Natal")});
    RpcClient client(port());
    // The packet has only the date as a field, so the row found is a single value.
    const QJsonObject hit =
        client.call(qualified("GetPesqOper"), {kOperator1, date(ole(2025, 12, 25))});
    EXPECT_EQ(
        hit,
        QJsonObject({{"status", kOk},
                     {"packet", QJsonObject{{"fields", kDayFields},
                                            {"rows", QJsonArray{QJsonArray{ole(2025, 12, 25)}}}}}}))
        << text(hit);
    // Each miss changes one parameter of the hit: the day before for the same operator, then the
    // same day for another. A miss is an ok answer without rows.
    for (const QJsonArray& params : {QJsonArray{kOperator1, date(ole(2025, 12, 24))},
                                     QJsonArray{kOperator2, date(ole(2025, 12, 25))}}) {
        const QJsonObject miss = client.call(qualified("GetPesqOper"), params);
        EXPECT_EQ(miss.value("status"), kOk);
        EXPECT_EQ(miss.value("packet").toObject().value("rows"), QJsonArray()) << text(miss);
    }
}

TEST_P(ServerMethodsTest, GetDtFeriOperIncludesBothEndsAndEchoesTheRefs) {
    // The range is 10 to 20 June 2025. The days around it sit right at its edges: 9 and 21 June
    // must stay out, 10 and 20 June must come in.
    const double first = ole(2025, 6, 10);
    save({insertChange(kOperator1, first - 1, "antes"), insertChange(kOperator1, first, "primeiro"),
          insertChange(kOperator1, first + 5, "meio"),
          insertChange(kOperator1, first + 10, "último"),
          insertChange(kOperator1, first + 11, "depois"),
          insertChange(kOperator2, first + 5, "outro")});
    RpcClient client(port());
    const QJsonObject range =
        client.call(qualified("GetDtFeriOper"), {kOperator1, dateRef(first), dateRef(first + 10)});
    EXPECT_EQ(range.value("status"), kOk);
    // The keys are the places of the parameters sent as refs, counted from 0: the operator's code
    // is 0, the two dates are 1 and 2.
    EXPECT_EQ(range.value("refs"), QJsonObject({{"1", first}, {"2", first + 10}}));
    EXPECT_EQ(range.value("packet").toObject().value("rows"),
              QJsonArray({dayValues(kOperator1, first, "primeiro"),
                          dayValues(kOperator1, first + 5, "meio"),
                          dayValues(kOperator1, first + 10, "último")}))
        << text(range);
    // With both ends on 15 June the range is that one day, not an empty one.
    const QJsonObject oneDay = client.call(qualified("GetDtFeriOper"),
                                           {kOperator1, dateRef(first + 5), dateRef(first + 5)});
    EXPECT_EQ(oneDay.value("packet").toObject().value("rows"),
              QJsonArray({dayValues(kOperator1, first + 5, "meio")}));
}

TEST_P(ServerMethodsTest, SetDtFeriOperRemovesTheOperatorsDaysInTheRangeOnly) {
    const double first = ole(2025, 6, 10);
    save({insertChange(kOperator1, first - 1, "antes"), insertChange(kOperator1, first, "primeiro"),
          insertChange(kOperator1, first + 10, "último"),
          insertChange(kOperator1, first + 11, "depois"),
          insertChange(kOperator2, first + 5, "outro")});
    RpcClient client(port());
    const QJsonObject removed =
        client.call(qualified("SetDtFeriOper"), {kOperator1, dateRef(first), dateRef(first + 10)});
    // A removal answers with status and refs but no packet.
    EXPECT_EQ(removed, QJsonObject({{"status", kOk},
                                    {"refs", QJsonObject{{"1", first}, {"2", first + 10}}}}))
        << text(removed);
    // 9 and 21 June lie just outside the range. The other operator's 15 June lies within it and
    // stays, so the removal must go by operator as well as by date.
    EXPECT_EQ(database().rows(),
              QStringList({"000000000001|2025-06-09|antes", "000000000001|2025-06-21|depois",
                           "000000000002|2025-06-15|outro"}));
    // The range is empty by now, and removing nothing still counts as success.
    const QJsonObject nothing =
        client.call(qualified("SetDtFeriOper"), {kOperator1, dateRef(first), dateRef(first + 10)});
    EXPECT_EQ(nothing.value("status"), kOk) << text(nothing);
}

TEST_P(ServerMethodsTest, SetFeriOperInsertsModifiesAndDeletes) {
    const double day = ole(2025, 12, 25);
    // One day is stored without a description, so that the change below has to find a row whose
    // old value is NULL.
    save({insertChange(kOperator1, day, QJsonValue::Null),
          insertChange(kOperator1, day + 1, "Dia seguinte")});
    // rows() reads the table directly and shows NULL as such, where the server's answers give an
    // empty text.
    EXPECT_EQ(database().rows(), QStringList({"000000000001|2025-12-25|NULL",
                                              "000000000001|2025-12-26|Dia seguinte"}));
    // The client holds a NULL description as the empty text it was sent.
    save({modifyChange(dayValues(kOperator1, day, ""), dayValues(kOperator1, day, "Natal")),
          deleteChange(kOperator1, day + 1, "Dia seguinte")});
    // The empty old description matched the stored NULL, and the deletion in the same log was
    // applied too.
    EXPECT_EQ(database().rows(), QStringList({"000000000001|2025-12-25|Natal"}));
    // The date is part of what identifies the row, and a change may alter it: 25 December plus 7
    // days moves the row to 1 January 2026 and leaves nothing on the old day.
    save({modifyChange(dayValues(kOperator1, day, "Natal"),
                       dayValues(kOperator1, day + 7, "Ano Novo"))});
    EXPECT_EQ(database().rows(), QStringList({"000000000001|2026-01-01|Ano Novo"}));
}

TEST_P(ServerMethodsTest, OpenLetsPlainNamesReachTheModule) {
    save({insertChange(kOperator1, ole(2025, 12, 25), "Natal")});
    RpcClient client(port());
    // Open and the plain name below must go over the same connection, as the module opened is
    // remembered for it.
    EXPECT_EQ(client.call("Open", {kModule}), openResult());
    const QJsonObject result = client.call("GetFeriOper", {kOperator1});
    EXPECT_EQ(result.value("packet").toObject().value("rows"),
              QJsonArray({dayValues(kOperator1, ole(2025, 12, 25), "Natal")}))
        << text(result);
}

// A change carries the values the client had read, and it applies only while the stored row still
// has them.
TEST_P(ServerMethodsTest, SecondClientEditingTheSameDayGetsTheStaleFailure) {
    const double day = ole(2025, 12, 25);
    save({insertChange(kOperator1, day, "Natal")});
    RpcClient first(port());
    RpcClient second(port());
    // What both clients hold after reading; the second goes on using it after the first has saved.
    const QJsonArray asRead = dayValues(kOperator1, day, "Natal");
    for (RpcClient* client : {&first, &second}) {
        ASSERT_EQ(client->call(qualified("GetFeriOper"), {kOperator1})
                      .value("packet")
                      .toObject()
                      .value("rows"),
                  QJsonArray({asRead}));
    }
    const QJsonObject won =
        first.call(qualified("SetFeriOper"),
                   {changeLog({modifyChange(asRead, dayValues(kOperator1, day, "Natal (A)"))})});
    EXPECT_EQ(won.value("status"), kOk) << text(won);
    // Both changes still give "Natal" as the old description while the row now says "Natal (A)",
    // so neither the modification nor the deletion finds its row.
    for (const QJsonObject& change : {modifyChange(asRead, dayValues(kOperator1, day, "Natal (B)")),
                                      deleteChange(kOperator1, day, "Natal")}) {
        const QJsonObject lost = second.call(qualified("SetFeriOper"), {changeLog({change})});
        EXPECT_EQ(lost.value("status").toObject().value("ok"), false) << text(lost);
        EXPECT_TRUE(lost.value("status").toObject().value("message").toString().contains(
            "alterado ou excluído por outro usuário"))
            << text(lost);
    }
    // The first client's text is still there: neither of the second client's attempts overwrote or
    // removed it.
    EXPECT_EQ(database().rows(), QStringList({"000000000001|2025-12-25|Natal (A)"}));
}

TEST_P(ServerMethodsTest, RowRefusedByTheDatabaseFailsTheWholeLog) {
    save({insertChange(kOperator1, ole(2025, 12, 24), "Véspera")});
    // Makes the database itself refuse a day described as "Recusar", an error that the server can
    // learn of only while writing.
    database().installRejectTrigger("Recusar");
    const QStringList before = database().rows();
    RpcClient client(port());
    // The deletion and the first insertion would succeed alone. They come before the refused row,
    // so that there is something to undo.
    const QJsonObject result =
        client.call(qualified("SetFeriOper"),
                    {changeLog({deleteChange(kOperator1, ole(2025, 12, 24), "Véspera"),
                                insertChange(kOperator1, ole(2025, 12, 25), "Natal"),
                                insertChange(kOperator1, ole(2025, 12, 26), "Recusar")})});
    EXPECT_EQ(result.value("status").toObject().value("ok"), false) << text(result);
    EXPECT_TRUE(result.value("status").toObject().value("message").toString().contains(
        "Dia recusado pelo gatilho de teste"))
        << text(result);
    // Véspera is back and Natal is absent: the log is applied whole or not at all.
    EXPECT_EQ(database().rows(), before);
}

// A log of many days whose change number `failing` cannot be applied: the whole log fails with
// the text that names that change and its day, and nothing of it is written. On PostgreSQL the
// whole log goes to the database in one pipeline; the texts are the same.
struct TLongLogCase {
    const char* name;
    QJsonObject failing;  // put in the log at kFailingAt, after new days and before more
    QString message;
};
// GoogleTest finds this function through the type's namespace and prints the case's name;
// otherwise it would dump the bytes of the struct.
void PrintTo(const TLongLogCase& row, std::ostream* os) {
    *os << row.name;
}

// With the failing change 27th of 40, 26 good changes before it have to be undone and 13 after it
// must leave nothing behind.
constexpr int kLongLogDays = 40;
constexpr int kFailingAt = 27;

class LongLogTest : public ServerTest,
                    public testing::WithParamInterface<std::tuple<TestBackend, TLongLogCase>> {
protected:
    void SetUp() override {
        startServer(std::get<0>(GetParam()));
        // A skip in startServer() returns only from that function, so SetUp() has to stop by
        // itself before saving through a server that is not there.
        if (IsSkipped()) return;
        // The stored days that the cases collide with, miss or move. Saving them also leaves two
        // history rows, which the test counts later.
        save({insertChange(kOperator1, ole(2025, 12, 24), "Véspera"),
              insertChange(kOperator1, ole(2025, 12, 25), "Natal")});
    }
    const TLongLogCase& Case() const { return std::get<1>(GetParam()); }
};

// Defined before the cases because their messages are built from these texts when the array is
// initialised.
const QString kVespera = QStringLiteral("o dia 24/12/2025 do operador 000000000001");
const QString kNatal = QStringLiteral("o dia 25/12/2025 do operador 000000000001");
// The message names the day that stands in the way: a move from 24 to 25 December onto a stored
// day names the 25th, while a move of a stale row names the 24th, where it was. Changed and
// deleted rows share one text, and an error from the database itself carries no change number.
const TLongLogCase kLongLogCases[] = {
    {"InsertOfAStoredDay", insertChange(kOperator1, ole(2025, 12, 25), "Outro"),
     "Alteração 27: " + kNatal + " já está cadastrado."},
    {"StaleModify",
     modifyChange(dayValues(kOperator1, ole(2025, 12, 25), "Natal antigo"),
                  dayValues(kOperator1, ole(2025, 12, 25), "Novo")),
     "Alteração 27: " + kNatal + " foi alterado ou excluído por outro usuário."},
    {"DeleteOfAMissingDay", deleteChange(kOperator1, ole(2025, 12, 23), "Natal"),
     "Alteração 27: o dia 23/12/2025 do operador 000000000001 foi alterado ou excluído por outro "
     "usuário."},
    {"MoveOntoAStoredDay",
     modifyChange(dayValues(kOperator1, ole(2025, 12, 24), "Véspera"),
                  dayValues(kOperator1, ole(2025, 12, 25), "Véspera")),
     "Alteração 27: " + kNatal + " já está cadastrado."},
    {"MoveOfAStaleRow",
     modifyChange(dayValues(kOperator1, ole(2025, 12, 24), "Outra"),
                  dayValues(kOperator1, ole(2025, 12, 23), "Outra")),
     "Alteração 27: " + kVespera + " foi alterado ou excluído por outro usuário."},
    {"RefusedByTheDatabase", insertChange(kOperator1, ole(2025, 12, 26), "Recusar"),
     "Erro no banco de dados: Dia recusado pelo gatilho de teste"},
};

TEST_P(LongLogTest, FailsWholeNamingTheChangeThatFailed) {
    database().installRejectTrigger("Recusar");
    const QStringList before = database().rows();
    QJsonArray changes;
    // n starts at 1 because the messages count changes from 1. The good days run from 2 January to
    // 10 February 2026, clear of the December days in the cases.
    for (int n = 1; n <= kLongLogDays; ++n) {
        if (n == kFailingAt)
            changes.append(Case().failing);
        else
            changes.append(insertChange(kOperator1, ole(2026, 1, 1) + n, "Dia"));
    }
    RpcClient client(port());
    const QJsonObject result = client.call(qualified("SetFeriOper"), {changeLog(changes)});
    // The status is compared whole, so the message must match to the letter on both databases.
    EXPECT_EQ(result.value("status"), QJsonObject({{"ok", false}, {"message", Case().message}}))
        << text(result);
    EXPECT_EQ(database().rows(), before);
    // The two rows come from SetUp(): the history of the changes that preceded the failing one is
    // undone together with them.
    EXPECT_EQ(database().value("SELECT COUNT(*) FROM HISTFERIOPER").toInt(), 2);
    // The connection serves the next log as usual.
    changes.removeAt(kFailingAt - 1);
    // Sent by the same client, so a transaction or pipeline left open by the failure would show
    // here. None of the 39 days may be stored yet, or their insertion would be refused.
    const QJsonObject next = client.call(qualified("SetFeriOper"), {changeLog(changes)});
    EXPECT_EQ(next.value("status"), kOk) << text(next);
    // 2 days from before plus the 39 left in the log make 41.
    EXPECT_EQ(database().rows().size(), before.size() + kLongLogDays - 1);
}

// Each of the 6 cases runs on both databases, 12 tests in all, named after the database and the
// case.
INSTANTIATE_TEST_SUITE_P(Backends, LongLogTest,
                         testing::Combine(testing::Values(TestBackend::Sqlite,
                                                          TestBackend::Postgres),
                                          testing::ValuesIn(kLongLogCases)),
                         [](const auto& info) {
                             return backendName(std::get<0>(info.param)) + "_" +
                                    std::get<1>(info.param).name;
                         });

TEST_P(ServerMethodsTest, ConcurrentSavesEachSucceedOrFailAlone) {
    save({insertChange(kOperator1, ole(2025, 12, 25), "Natal")});
    // Each client has a connection of its own, all open before the first save is sent.
    constexpr int kClients = 32;
    std::vector<std::unique_ptr<RpcClient>> clients;
    for (int i = 0; i < kClients; ++i) clients.push_back(std::make_unique<RpcClient>(port()));
    // Client 0 repeats the stored day after a new one: its whole log fails, nobody else's.
    for (int i = 0; i < kClients; ++i) {
        // Twelve digits padded with zeros: client 1 gets 000000000011. Starting at 10 keeps these
        // codes apart from kOperator1, and each client from the others.
        const QString code = QStringLiteral("%1").arg(10 + i, 12, 10, QChar(u'0'));
        QJsonArray changes{insertChange(code, ole(2026, 1, 1), "Dia")};
        if (i == 0)
            changes = {insertChange(kOperator1, ole(2025, 12, 24), "Véspera"),
                       insertChange(kOperator1, ole(2025, 12, 25), "Natal")};
        // All requests are sent before any reply is read, so that the server has many saves at
        // hand at once.
        clients.at(i)->send(requestLine(1, qualified("SetFeriOper"), {changeLog(changes)}));
    }
    for (int i = 0; i < kClients; ++i) {
        const std::optional<QJsonValue> reply = clients.at(i)->readReply();
        ASSERT_TRUE(reply) << i;
        // A reply without a status gives an undefined value, equal to neither true nor false, so
        // an error response does not pass as the expected failure of client 0.
        const QJsonValue ok =
            reply->toObject().value("result").toObject().value("status").toObject().value("ok");
        EXPECT_EQ(ok, i != 0) << i << " " << text(*reply);
    }
    const QStringList rows = database().rows();
    // 31 clients add one day each to the one stored at the start, which makes 32 again.
    EXPECT_EQ(rows.size(), kClients);
    // The day that client 0 inserted before its failing one must be gone as well.
    EXPECT_FALSE(rows.contains("000000000001|2025-12-24|Véspera"));
}

// The screen shows 1990 to 2020 only: demo days elsewhere would leave a first run with nothing
// marked.
class DemoDataTest : public ServerTest, public testing::WithParamInterface<TestBackend> {
protected:
    // The extra argument has the server fill the database with demo days, so these tests save
    // nothing themselves.
    void SetUp() override { startServer(GetParam(), {"--demo-data"}); }
};

TEST_P(DemoDataTest, EveryActiveDemoOperatorHasDaysInTheScreensLastTwoYears) {
    RpcClient client(port());
    // Operator 000000000004 is left out, so the test asks nothing of its days.
    for (const char* code : {"000000000001", "000000000002", "000000000003", "000000000005"}) {
        const QJsonObject result = client.call(qualified("GetFeriOper"), {code});
        const QJsonArray rows = result.value("packet").toObject().value("rows").toArray();
        // Without this check an operator with no days would pass, as the loop below would have
        // nothing to compare.
        EXPECT_FALSE(rows.isEmpty()) << code;
        for (const QJsonValue& row : rows) {
            // The date is the second value of a row, after the operator's code.
            const double day = row.toArray().at(1).toDouble();
            EXPECT_GE(day, ole(2019, 1, 1)) << code << " " << text(row);
            EXPECT_LE(day, ole(2020, 12, 31)) << code << " " << text(row);
        }
    }
    const QJsonObject holidays = client.call(qualified("GetFeriOper"), {"000000000001"});
    // Pins the number of demo days of the first operator: adding or dropping one means changing
    // the count here.
    EXPECT_EQ(holidays.value("packet").toObject().value("rows").toArray().size(), 16);
}

INSTANTIATE_TEST_SUITE_P(Backends, DemoDataTest,
                         testing::Values(TestBackend::Sqlite, TestBackend::Postgres),
                         [](const testing::TestParamInfo<TestBackend>& info) {
                             return backendName(info.param);
                         });

INSTANTIATE_TEST_SUITE_P(Backends, ServerMethodsTest,
                         testing::Values(TestBackend::Sqlite, TestBackend::Postgres),
                         [](const testing::TestParamInfo<TestBackend>& info) {
                             return backendName(info.param);
                         });

}  // namespace
}  // namespace kov::appserver::test
