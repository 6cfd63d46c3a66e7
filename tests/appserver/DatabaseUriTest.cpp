// Parsing of --database values, and what of them may be logged.
#include <gtest/gtest.h>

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
                    UriCase{"PostgresHosts",
                            "postgresql://kov:x@db1:5432,db2:5433/kov13000?target_session_attrs="
                            "read-write",
                            true, Backend::Postgres, "postgresql://kov@db1:5432,db2:5433/kov13000"},
                    UriCase{"PostgresIpv6Hosts", "postgresql://[::1]:5432,[fe80::1]/kov", true,
                            Backend::Postgres, "postgresql://[::1]:5432,[fe80::1]/kov"},
                    UriCase{"PostgresUnknownKeyword", "postgresql://db/kov?bogus=1", false,
                            Backend::Postgres, ""},
                    UriCase{"OtherScheme", "mysql://127.0.0.1/kov", false, Backend::Sqlite, ""}),
    [](const testing::TestParamInfo<UriCase>& info) { return std::string(info.param.name); });

using Keywords = QList<std::pair<QByteArray, QByteArray>>;

TEST(DatabaseUriKeywordsTest, PostgresPartsAndQueryBecomeLibpqKeywords) {
    const std::optional<DatabaseUri> uri = DatabaseUri::parse(
        "postgresql://kov:s%40gredo@db.local:5433/kov13000?options=-c%20search_path%3Dx", nullptr);
    ASSERT_TRUE(uri);
    EXPECT_TRUE(uri->hasPassword());
    EXPECT_EQ(uri->libpqKeywords(), Keywords({{"dbname", "kov13000"},
                                              {"host", "db.local"},
                                              {"port", "5433"},
                                              {"user", "kov"},
                                              {"password", "s@gredo"},
                                              {"options", "-c search_path=x"},
                                              {"connect_timeout", "10"}}));
}

TEST(DatabaseUriKeywordsTest, HostsAndTheirPortsGoToLibpqAsLists) {
    const std::optional<DatabaseUri> uri = DatabaseUri::parse(
        "postgresql://kov@db1:5432,[::1]:5433,db3/kov13000?target_session_attrs=read-write",
        nullptr);
    ASSERT_TRUE(uri);
    EXPECT_EQ(uri->libpqKeywords(), Keywords({{"dbname", "kov13000"},
                                              {"host", "db1,::1,db3"},
                                              {"port", "5432,5433,"},
                                              {"user", "kov"},
                                              {"target_session_attrs", "read-write"},
                                              {"connect_timeout", "10"}}));
}

TEST(DatabaseUriKeywordsTest, AKeywordLibpqDoesNotKnowIsRefusedWithLibpqsReason) {
    QString error;
    EXPECT_FALSE(DatabaseUri::parse("postgresql://db/kov?target_sesion_attrs=read-write", &error));
    EXPECT_TRUE(error.startsWith("URI PostgreSQL inválida")) << error.toStdString();
    EXPECT_TRUE(error.contains("target_sesion_attrs")) << error.toStdString();
}

TEST(DatabaseUriKeywordsTest, AGivenConnectTimeoutIsKept) {
    const std::optional<DatabaseUri> uri =
        DatabaseUri::parse("postgresql:///kov?connect_timeout=3", nullptr);
    ASSERT_TRUE(uri);
    EXPECT_FALSE(uri->hasPassword());
    EXPECT_EQ(uri->libpqKeywords(), Keywords({{"dbname", "kov"}, {"connect_timeout", "3"}}));
}

}  // namespace
}  // namespace kov::appserver
