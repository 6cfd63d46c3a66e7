// The most rows one reading answers (100,000), on both databases: an operator with that many days
// is read whole; with one day more its reading is a failure status that says why, while a range of
// fewer days is still read. The history likewise.
#include <QJsonDocument>

#include "ServerTest.h"
#include "TestRequests.h"

namespace kov::appserver::test {
namespace {

constexpr int kMostRows = 100000;

class ReadingBoundTest : public ServerTest, public testing::WithParamInterface<TestBackend> {
protected:
    void SetUp() override { startServer(GetParam()); }

    // `count` rows of operator 1, one a day from 2 January 1900 on, written straight into `table`
    // with the columns of `columns`; `values` gives their values after code and day.
    void fill(const QString& table, const QString& columns, const QString& values, int count) {
        // i starts at 1, hence 2 January 1900 as the first day; i = 100,000 falls on 16 October
        // 2173.
        const QString day = GetParam() == TestBackend::Sqlite
                                ? QStringLiteral("date('1900-01-01', '+' || i || ' days')")
                                : QStringLiteral("DATE '1900-01-01' + i");
        // SQLite counts with a recursive query and PostgreSQL with generate_series(). %1 stands in
        // just one of the two texts for either database, so the same arg() calls serve both.
        const QString rows = GetParam() == TestBackend::Sqlite
                                 ? QStringLiteral(
                                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                       "SELECT i + 1 FROM n WHERE i < %1) ")
                                 : QString();
        const QString source = GetParam() == TestBackend::Sqlite
                                   ? QStringLiteral("n")
                                   : QStringLiteral("generate_series(1, %1) AS i");
        // The first arg() fills %1 with the count. The second fills %2 to %6 together: table,
        // further columns, operator, day expression and values.
        database().exec((rows +
                         "INSERT INTO %2 (CDOPERADOR, DTFERIOPER, %3) SELECT '%4', %5, %6 FROM " +
                         source)
                            .arg(count)
                            .arg(table, columns, kOperator1, day, values));
    }
    void fillDays(int count) { fill("FERIOPER", "DSFERIOPER", "'Dia'", count); }
    // DTALTERACAO is 0 in each row, so only DTFERIOPER tells the rows apart by date.
    void fillHistory(int count) {
        fill("HISTFERIOPER", "TPALTERACAO, DSANTERIOR, DSNOVA, DTALTERACAO, CDOPERSESSAO",
             "'inclusão', NULL, 'Dia', 0, NULL", count);
    }

    // Each call has a connection of its own, closed on return.
    QJsonObject call(const QString& method, const QJsonArray& params) {
        RpcClient client(port());
        return client.call(qualified(method), params);
    }
};

// Also 0 when the answer has no packet, which is why the tests look at failureOf() as well.
qsizetype rowsOf(const QJsonObject& result) {
    return result.value("packet").toObject().value("rows").toArray().size();
}

// Success reads as the empty text, so comparing with QString() prints the server's own message
// when a call fails.
QString failureOf(const QJsonObject& result) {
    const QJsonObject status = result.value("status").toObject();
    return status.value("ok").toBool() ? QString() : status.value("message").toString();
}

// Exactly 100,000 days are still answered whole; the next one turns the same call into a failure.
TEST_P(ReadingBoundTest, AnOperatorWithMoreDaysThanAnAnswerHoldsIsRefusedNotCut) {
    fillDays(kMostRows);
    const QJsonObject whole = call("GetFeriOper", {kOperator1});
    EXPECT_EQ(failureOf(whole), QString());
    EXPECT_EQ(rowsOf(whole), kMostRows);

    // Goes through the server like a user's change. 1 January 2200 lies after the last filled day,
    // so it is new and brings the count to 100,001.
    save({insertChange(kOperator1, ole(2200, 1, 1), "Um dia a mais")});
    const QJsonObject refused = call("GetFeriOper", {kOperator1});
    EXPECT_EQ(failureOf(refused),
              "A leitura passaria de 100.000 dias do operador 000000000001, o máximo de uma "
              "resposta: leia um período menor ou exclua os mais antigos.");
    EXPECT_FALSE(refused.contains("packet"));
    // The added day is the end of this range, and both ends count: the range holds all 100,001
    // days and is refused as the whole reading was.
    const QJsonObject wider =
        call("GetDtFeriOper", {kOperator1, dateRef(ole(1900, 1, 1)), dateRef(ole(2200, 1, 1))});
    EXPECT_TRUE(failureOf(wider).startsWith("A leitura passaria de 100.000 dias"));
    // Filling left no gap and 2000 was a leap year, hence 366 rows: the bound is on what the range
    // holds, not on what the operator has stored.
    const QJsonObject year =
        call("GetDtFeriOper", {kOperator1, dateRef(ole(2000, 1, 1)), dateRef(ole(2000, 12, 31))});
    EXPECT_EQ(failureOf(year), QString());
    EXPECT_EQ(rowsOf(year), 366);
}

TEST_P(ReadingBoundTest, AHistoryWithMoreRowsThanAnAnswerHoldsIsRefusedNotCut) {
    // One row over the bound from the start, the last on 17 October 2173, well within the range
    // asked for.
    fillHistory(kMostRows + 1);
    const QJsonObject refused =
        call("GetHistFeriOper", {kOperator1, date(ole(1900, 1, 1)), date(ole(2200, 1, 1))});
    EXPECT_TRUE(failureOf(refused).startsWith(
        "A leitura passaria de 100.000 registros de histórico do operador 000000000001"))
        << QJsonDocument(refused).toJson().left(300).toStdString();
    // The 366 rows also show that the range selects by the day concerned: by DTALTERACAO, the same
    // in every row, the year 2000 could not be singled out.
    const QJsonObject year =
        call("GetHistFeriOper", {kOperator1, date(ole(2000, 1, 1)), date(ole(2000, 12, 31))});
    EXPECT_EQ(failureOf(year), QString());
    EXPECT_EQ(rowsOf(year), 366);
}

INSTANTIATE_TEST_SUITE_P(Backends, ReadingBoundTest,
                         testing::Values(TestBackend::Sqlite, TestBackend::Postgres),
                         [](const testing::TestParamInfo<TestBackend>& info) {
                             return backendName(info.param);
                         });

}  // namespace
}  // namespace kov::appserver::test
