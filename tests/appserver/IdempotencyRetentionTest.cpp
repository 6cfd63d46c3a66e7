// Keys are kept at least 24 hours and at least the last 100,000: pruning removes only keys that
// are both older and beyond that count. Run on a real SQLite file through the server's storage.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QTemporaryDir>

#include "storage/Database.h"
#include "storage/IdempotencyStore.h"
#include "storage/Migrations.h"
#include "storage/Schema.h"

namespace kov::appserver {
namespace {

// `total` keys numbered 1..total; the first `old` of them made 25 hours ago, the rest now. The
// text is the same on both backends.
constexpr char kFillText[] =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
    "INSERT INTO IDEMPOTENCY_KEYS (SEQ, IDEMKEY, METHOD, PARAMS_HASH, RESULT, CREATED_AT) "
    "SELECT i, 'k' || i, 'SetFeriOper', 'h', '{}', CASE WHEN i <= ? THEN ? ELSE ? END FROM n";
const SqlStatement kFill{kFillText, kFillText};
constexpr char kCountText[] = "SELECT COUNT(*), MIN(SEQ) FROM IDEMPOTENCY_KEYS";
const SqlStatement kCount{kCountText, kCountText};

struct RetentionCase {
    const char* name;
    int total;
    int old;
    int expectedCount;
    int expectedFirst;
};

class IdempotencyRetentionTest : public testing::TestWithParam<RetentionCase> {};

TEST_P(IdempotencyRetentionTest, PrunesOnlyKeysBothOlderThanADayAndBeyondTheLast100000) {
    QTemporaryDir folder;
    const std::optional<DatabaseUri> uri =
        DatabaseUri::parse("sqlite:" + folder.filePath("keys.sqlite"), nullptr);
    Database database(*uri, "retention", "retention");
    ASSERT_FALSE(database.open());
    ASSERT_FALSE(Schema::create(database));
    ASSERT_FALSE(Migrations::apply(database));
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    ASSERT_FALSE(
        database.run(kFill, {SqlValue::integer(GetParam().total), SqlValue::integer(GetParam().old),
                             SqlValue::integer(now - 25 * 3600), SqlValue::integer(now)}));
    ASSERT_FALSE(IdempotencyStore::prune(database));
    qint64 count = -1;
    qint64 first = -1;
    ASSERT_FALSE(database.run(kCount, {}, [&](const SqlRow& row) {
        count = row.integer(0);
        first = row.integer(1);
    }));
    EXPECT_EQ(count, GetParam().expectedCount);
    EXPECT_EQ(first, GetParam().expectedFirst);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IdempotencyRetentionTest,
    testing::Values(RetentionCase{"OldKeysBeyondTheCountGo", 100020, 20, 100000, 21},
                    RetentionCase{"OldKeysWithinTheCountStay", 100010, 20, 100000, 11},
                    RetentionCase{"FewKeysStayHoweverOld", 50, 50, 50, 1},
                    RetentionCase{"RecentKeysStayBeyondTheCount", 100020, 0, 100020, 1}),
    [](const testing::TestParamInfo<RetentionCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kov::appserver
