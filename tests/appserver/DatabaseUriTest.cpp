// Parsing of --database values, and what of them may be logged.
#include <gtest/gtest.h>

#include <QSqlDatabase>

#include "storage/DatabaseUri.h"

namespace kov::appserver {
namespace {

struct UriCase {
    const char* name;
    const char* text;
    bool valid;
    Backend backend;
    const char* display;  // what the log shows: never the password
};

class DatabaseUriTest : public testing::TestWithParam<UriCase> {};

TEST_P(DatabaseUriTest, ParsesAndHidesThePassword) {
    const UriCase& input = GetParam();
    QString error;
    const std::optional<DatabaseUri> uri =
        DatabaseUri::parse(QString::fromUtf8(input.text), &error);
    ASSERT_EQ(uri.has_value(), input.valid) << error.toStdString();
    if (!uri) {
        EXPECT_FALSE(error.isEmpty());
        return;
    }
    EXPECT_EQ(uri->backend(), input.backend);
    EXPECT_EQ(uri->displayText().toStdString(), input.display);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DatabaseUriTest,
    testing::Values(UriCase{"SqlitePath", "sqlite:/tmp/a b/kov.sqlite", true, Backend::Sqlite,
                            "sqlite:/tmp/a b/kov.sqlite"},
                    UriCase{"SqliteWithoutPath", "sqlite:", false, Backend::Sqlite, ""},
                    UriCase{"Postgres",
                            "postgresql://kov:s%40gredo@db.local:5433/kov13000?sslmode=disable",
                            true, Backend::Postgres, "postgresql://kov@db.local:5433/kov13000"},
                    UriCase{"PostgresShortScheme", "postgres://127.0.0.1/kov", true,
                            Backend::Postgres, "postgresql://127.0.0.1/kov"},
                    UriCase{"PostgresWithoutDatabase", "postgresql://127.0.0.1:5432/", false,
                            Backend::Postgres, ""},
                    UriCase{"OtherScheme", "mysql://127.0.0.1/kov", false, Backend::Sqlite, ""}),
    [](const testing::TestParamInfo<UriCase>& info) { return std::string(info.param.name); });

TEST(DatabaseUriConfigureTest, PostgresKeywordsBecomeQuotedLibpqOptions) {
    const std::optional<DatabaseUri> uri = DatabaseUri::parse(
        "postgresql://kov:s%40gredo@db.local:5433/kov13000?options=-c%20search_path%3Dx", nullptr);
    ASSERT_TRUE(uri);
    QSqlDatabase database = QSqlDatabase::addDatabase("QPSQL", "uri-test");
    uri->configure(database);
    EXPECT_EQ(database.hostName(), "db.local");
    EXPECT_EQ(database.port(), 5433);
    EXPECT_EQ(database.userName(), "kov");
    EXPECT_EQ(database.password(), "s@gredo");
    EXPECT_EQ(database.databaseName(), "kov13000");
    EXPECT_EQ(database.connectOptions(), "options='-c search_path=x'");
    database = QSqlDatabase();
    QSqlDatabase::removeDatabase("uri-test");
}

}  // namespace
}  // namespace kov::appserver
