// Which change logs are well formed, and that a log survives its JSON form.
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "wire/ChangeLog.h"
#include "wire/MessageCodec.h"

namespace kov::wire {
namespace {

// A fragment without the outer braces, to be completed by the test. It sets what a full row of
// values is in the cases below: three entries, in the order text, number, text.
const char kFields[] =
    R"("fields":[{"name":"CDOPERADOR","type":"string","size":12},{"name":"DTFERIOPER","type":"datetime"},)"
    R"({"name":"DSFERIOPER","type":"string","size":40}])";

// `valid` states both outcomes at once: whether a log comes back and whether the error text stays
// empty.
struct LogCase {
    const char* name;
    QByteArray changes;  // the JSON after "changes":, or a whole object when it starts with '{'
    bool valid;
};

class ChangeLogTest : public testing::TestWithParam<LogCase> {};

// Reads one JSON text and checks that result and error agree: a log without an error, or an error
// without a log. A refusal that gives no reason fails as well.
TEST_P(ChangeLogTest, Reads) {
    const LogCase& input = GetParam();
    // The first character decides. `[]` is wrapped into an object with the standard fields and an
    // empty list of changes, while a row starting with a brace is used whole, which lets it leave
    // out `changes` or bring fields of its own.
    const QByteArray json = input.changes.startsWith('{')
                                ? input.changes
                                : "{" + QByteArray(kFields) + ",\"changes\":" + input.changes + "}";
    QString error;
    // The decoded message is dereferenced at once, so every row must be JSON that decode accepts;
    // what the invalid rows break are the rules of the log, not the syntax.
    const std::optional<ChangeLog> log =
        ChangeLog::fromJson(*MessageCodec::decode(json, nullptr), &error);
    EXPECT_EQ(log.has_value(), input.valid) << error.toStdString();
    EXPECT_EQ(error.isEmpty(), input.valid);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeLogTest,
    testing::Values(
        LogCase{"Empty", "[]", true},
        LogCase{
            "EveryKind",
            R"([{"kind":"insert","new":["1",2,"a"]},{"kind":"modify","old":["1",2,"a"],"new":["1",2,null]},)"
            R"({"kind":"delete","old":["1",2,""]}])",
            true},
        LogCase{"UnknownKind", R"([{"kind":"upsert","new":["1",2,"a"]}])", false},
        LogCase{"InsertWithOld", R"([{"kind":"insert","old":["1",2,"a"],"new":["1",2,"a"]}])",
                false},
        LogCase{"ModifyWithoutOld", R"([{"kind":"modify","new":["1",2,"a"]}])", false},
        LogCase{"DeleteWithNew", R"([{"kind":"delete","old":["1",2,"a"],"new":["1",2,"a"]}])",
                false},
        LogCase{"ShortValues", R"([{"kind":"insert","new":["1",2]}])", false},
        LogCase{"DateAsText", R"([{"kind":"insert","new":["1","2025-12-25","a"]}])", false},
        LogCase{"CodeAsNumber", R"([{"kind":"insert","new":[1,2,"a"]}])", false},
        LogCase{"ChangeNotAnObject", R"([["1",2,"a"]])", false},
        LogCase{"NoChanges", R"({"fields":[]})", false},
        LogCase{"UnknownFieldType", R"({"fields":[{"name":"A","type":"blob"}],"changes":[]})",
                false},
        LogCase{
            "RepeatedField",
            R"({"fields":[{"name":"A","type":"datetime"},{"name":"A","type":"datetime"}],"changes":[]})",
            false},
        LogCase{"StringWithoutSize", R"({"fields":[{"name":"A","type":"string"}],"changes":[]})",
                false}),
    [](const testing::TestParamInfo<LogCase>& info) { return std::string(info.param.name); });

// Sends one change of each kind through toJson and fromJson and compares with the log it started
// from, fields included.
TEST(ChangeLogRoundTripTest, KeepsKindsAndValues) {
    ChangeLog log({PacketField{"CDOPERADOR", PacketField::Type::String, 12},
                   PacketField{"DTFERIOPER", PacketField::Type::DateTime, 0}});
    log.append({ChangeLog::Kind::Insert, {}, QJsonArray{"000000000001", 46016}});
    // The three changes follow one row through its life: the date 46016 is inserted, changed to
    // 46017, and the delete then carries 46017 as its old value. Insert has no old values and
    // delete no new ones, so the empty sides must survive as well.
    log.append({ChangeLog::Kind::Modify, QJsonArray{"000000000001", 46016},
                QJsonArray{"000000000001", 46017}});
    log.append({ChangeLog::Kind::Delete, QJsonArray{"000000000001", 46017}, {}});
    QString error;
    const std::optional<ChangeLog> back = ChangeLog::fromJson(log.toJson(), &error);
    // Has to be an ASSERT, because the lines below dereference `back`; the size check is one for
    // the same reason, as the loop reads three entries by index.
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(back->fields(), log.fields());
    ASSERT_EQ(back->changes().size(), 3);
    for (qsizetype i = 0; i < 3; ++i) {
        EXPECT_EQ(back->changes().at(i).kind, log.changes().at(i).kind);
        EXPECT_EQ(back->changes().at(i).oldValues, log.changes().at(i).oldValues);
        EXPECT_EQ(back->changes().at(i).newValues, log.changes().at(i).newValues);
    }
}

}  // namespace
}  // namespace kov::wire
