// The general database and its read-only query, on a real temporary SQLite file and, when
// KOV_TEST_PG_URI names one, on a real PostgreSQL database.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>

#include "DataTestSupport.h"
#include "core/Exceptions.h"
#include "data/ADOIBQuery.h"
#include "data/ADOIBStringField.h"
#include "data/GeneralDatabase.h"

namespace {

// The operator lookup of the calendar screen, line by line.
const QStringList kOperatorSql{
    "SELECT",
    "    CDOPERADOR, NMOPERADOR",
    "FROM",
    "   OPERADOR",
    "WHERE",
    "   (CDOPERADOR = :P_CDOPERADOR OR :P_TCDOPERADOR = 'T')",
    "   AND IDOPERATIVO = 'A'",
    "ORDER BY",
    "   CDOPERADOR",
};

const char kOperatorParams[] =
    R"([{"Name": "P_CDOPERADOR", "DataType": "ftString"},
        {"Name": "P_TCDOPERADOR", "DataType": "ftString"}])";

enum class TBackend { SQLite, PostgreSQL };

// Statements of the test's own set-up; PostgreSQL cannot prepare DDL, so only DML is prepared.
void Exec(const QString& sql, const QVariantList& values = {}) {
    QSqlQuery query(dtmDBGeral::Database());
    if (values.isEmpty()) {
        ASSERT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
        return;
    }
    ASSERT_TRUE(query.prepare(sql)) << query.lastError().text().toStdString();
    for (const QVariant& value : values) query.addBindValue(value);
    ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
}

class Query : public ::testing::TestWithParam<TBackend> {
protected:
    void SetUp() override {
        OpenDatabase();
        if (HasFatalFailure() || IsSkipped()) return;
        Exec(QStringLiteral(
                 "CREATE %1 TABLE OPERADOR (CDOPERADOR VARCHAR(12), NMOPERADOR VARCHAR(40), "
                 "IDOPERATIVO CHAR(1))")
                 .arg(GetParam() == TBackend::PostgreSQL ? "TEMP" : ""));
        for (const QStringList& row : QList<QStringList>{{"000000000002", "Bruno", "A"},
                                                         {"000000000001", "Ana", "A"},
                                                         {"000000000003", "Carla", "I"},
                                                         {"9999999'9999", "O'Hara", "A"}})
            Exec("INSERT INTO OPERADOR VALUES (?, ?, ?)", {row[0], row[1], row[2]});
        qry.SetSQL(kOperatorSql);
        qry.SetPropertyFromResource("Params", QJsonDocument::fromJson(kOperatorParams).array());
        AddField("CDOPERADOR", 12);
        AddField("NMOPERADOR", 40);
    }
    void TearDown() override { dtmDBGeral::Close(); }

    void OpenDatabase() {
        if (GetParam() == TBackend::PostgreSQL) {
            const QString uri = qEnvironmentVariable("KOV_TEST_PG_URI");
            if (uri.isEmpty()) GTEST_SKIP() << "KOV_TEST_PG_URI not set";
            dtmDBGeral::Open(uri);
            return;
        }
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath("geral.db");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        dtmDBGeral::Open("sqlite:" + path);
    }
    void AddField(const QString& column, int size) {
        auto& field = Make<TADOIBStringField>(owner, "qryOperador" + column);
        field.SetFieldName(column);
        field.SetSize(size);
        field.SetDataSet(&qry);
    }
    QStringList Run(const QString& code, const QString& all) {
        qry.Close();
        qry.ParamByName("P_CDOPERADOR").SetValue(code);
        qry.ParamByName("P_TCDOPERADOR").SetValue(all);
        qry.Open();
        QStringList rows;
        for (qry.First(); !qry.Eof(); qry.Next())
            rows << qry.FieldByName("CDOPERADOR").AsString() + " " +
                        qry.FieldByName("NMOPERADOR").AsString();
        return rows;
    }

    QTemporaryDir dir;
    TTestOwner owner;
    TADOIBQuery& qry = Make<TADOIBQuery>(owner, "qryOperador");
};

struct TLookup {
    const char* name;
    QString code;
    QString all;
    QStringList rows;
};

const TLookup kLookups[] = {
    {"OneActiveOperator", "000000000002", "", {"000000000002 Bruno"}},
    {"InactiveIsNotFound", "000000000003", "", {}},
    {"UnknownCode", "000000000099", "", {}},
    {"AllActiveInOrderOfCode",
     "",
     "T",
     {"000000000001 Ana", "000000000002 Bruno", "9999999'9999 O'Hara"}},
    {"AllIsAnExactT", "", "t", {}},
    {"InjectedQuoteIsData", "1' OR '1'='1", "", {}},
    {"QuoteInAStoredCodeMatches", "9999999'9999", "", {"9999999'9999 O'Hara"}},
};

TEST_P(Query, TheOperatorLookupBindsItsParameters) {
    for (const TLookup& lookup : kLookups)
        EXPECT_EQ(Run(lookup.code, lookup.all), lookup.rows) << lookup.name;
}

TEST_P(Query, AParameterUsedTwiceIsBoundInBothPlaces) {
    qry.SetSQL(
        {"SELECT CDOPERADOR, NMOPERADOR FROM OPERADOR",
         "WHERE CDOPERADOR = :P_CDOPERADOR OR NMOPERADOR = :P_CDOPERADOR ORDER BY CDOPERADOR"});
    EXPECT_EQ(Run("Bruno", ""), QStringList{"000000000002 Bruno"});
    EXPECT_EQ(Run("000000000001", ""), QStringList{"000000000001 Ana"});
}

TEST_P(Query, AnEmptyTextIsBoundAsTextAndAnUnsetParameterAsNull) {
    qry.SetSQL({"SELECT CDOPERADOR, NMOPERADOR FROM OPERADOR",
                "WHERE COALESCE(:P_CDOPERADOR, 'nulo') = 'nulo' ORDER BY CDOPERADOR"});
    qry.ParamByName("P_CDOPERADOR").SetValue(QString());
    qry.Open();
    EXPECT_TRUE(qry.IsEmpty());
    qry.Close();
    qry.ParamByName("P_CDOPERADOR").SetValue(QVariant());
    qry.Open();
    EXPECT_EQ(qry.RecordCount(), 4);
}

TEST_P(Query, RowsAreFetchedOnOpenAndStayWhenTheDatabaseCloses) {
    EXPECT_EQ(Run("", "T").size(), 3);
    Exec("INSERT INTO OPERADOR VALUES (?, ?, ?)", {"000000000006", "Davi", "A"});
    EXPECT_EQ(qry.RecordCount(), 3);
    dtmDBGeral::Close();
    EXPECT_FALSE(dtmDBGeral::IsOpen());
    qry.Last();
    EXPECT_EQ(qry.FieldByName("NMOPERADOR").AsString(), "O'Hara");
    qry.Close();
    EXPECT_THROW(qry.Open(), EDatabaseError);
    EXPECT_EQ(qry.State(), TDataSetState::dsInactive);
}

TEST_P(Query, IsReadOnly) {
    Run("", "T");
    TDataSet& dataSet = qry;
    const std::vector<std::function<void()>> changes{
        [&] { dataSet.Insert(); }, [&] { dataSet.Edit(); }, [&] { dataSet.Delete(); }};
    for (const auto& change : changes) {
        try {
            change();
            ADD_FAILURE() << "no error";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message(), "qryOperador: O conjunto de dados é somente leitura.");
        }
    }
    EXPECT_EQ(qry.State(), TDataSetState::dsBrowse);
}

TEST_P(Query, AFailingStatementRaisesAndLeavesTheQueryClosed) {
    qry.SetSQL({"SELECT CDOPERADOR FROM NAOEXISTE WHERE CDOPERADOR = :P_CDOPERADOR"});
    try {
        Run("1", "");
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(
            e.Message().startsWith("qryOperador: erro ao consultar o banco de dados geral: "))
            << e.Message().toStdString();
    }
    EXPECT_EQ(qry.State(), TDataSetState::dsInactive);
    EXPECT_TRUE(qry.IsEmpty());
}

TEST_P(Query, UnknownParametersAndOpenSqlChangesAreRefused) {
    EXPECT_THROW(qry.ParamByName("P_NADA"), EDatabaseError);
    Run("", "T");
    EXPECT_THROW(qry.SetSQL({"SELECT 1"}), EDatabaseError);
    EXPECT_THROW(
        qry.SetPropertyFromResource(
            "Params", QJsonDocument::fromJson(R"([{"Name": "X", "DataType": "ftBlob"}])").array()),
        EResourceError);
}

INSTANTIATE_TEST_SUITE_P(Backends, Query, ::testing::Values(TBackend::SQLite, TBackend::PostgreSQL),
                         [](const auto& info) {
                             return info.param == TBackend::SQLite ? "SQLite" : "PostgreSQL";
                         });

struct TUnreachable {
    const char* name;
    QString uri;
    QString named;  // the message names the database so
};
// Table rows print as their name, in failures and in the test names CTest lists.
void PrintTo(const TUnreachable& row, std::ostream* os) {
    *os << row.name;
}

const TUnreachable kUnreachable[] = {
    {"MissingSqliteFile", "sqlite:/nonexistent/geral.db", "/nonexistent/geral.db"},
    {"PostgresRefused", "postgresql://kov:segredo@127.0.0.1:1/geral",
     "postgresql://kov@127.0.0.1:1/geral"},
    {"UnknownScheme", "mysql://kov:segredo@127.0.0.1/geral", "mysql://kov@127.0.0.1/geral"},
};

class GeneralDatabase : public ::testing::TestWithParam<TUnreachable> {};

TEST_P(GeneralDatabase, AnUnreachableDatabaseRaisesNamingItWithoutItsPassword) {
    try {
        dtmDBGeral::Open(GetParam().uri);
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(GetParam().named)) << e.Message().toStdString();
        EXPECT_FALSE(e.Message().contains("segredo")) << e.Message().toStdString();
    }
    EXPECT_FALSE(dtmDBGeral::IsOpen());
    EXPECT_THROW(dtmDBGeral::Database(), EDatabaseError);
}

INSTANTIATE_TEST_SUITE_P(Table, GeneralDatabase, ::testing::ValuesIn(kUnreachable),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GeneralDatabaseOpen, OpeningAgainReplacesTheConnection) {
    QTemporaryDir dir;
    for (const char* name : {"a.db", "b.db"}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    dtmDBGeral::Open("sqlite:" + dir.filePath("a.db"));
    dtmDBGeral::Open("sqlite:" + dir.filePath("b.db"));
    EXPECT_TRUE(dtmDBGeral::IsOpen());
    EXPECT_EQ(dtmDBGeral::Database().databaseName(), dir.filePath("b.db"));
    EXPECT_EQ(dtmDBGeral::DisplayName(), dir.filePath("b.db"));
    dtmDBGeral::Close();
    EXPECT_FALSE(dtmDBGeral::IsOpen());
}

}  // namespace
