// The fetch, the save-on-post and the range removal against the real application server.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonArray>

#include "TestServer.h"
#include "TestSession.h"
#include "core/Application.h"
#include "core/Exceptions.h"
#include "data/ClientDataSet.h"
#include "data/DateTimeField.h"
#include "data/StringField.h"
#include "net/NetConnection.h"
#include "robot/Robot.h"
#include "service/FeriOperService.h"
#include "services/Orvalo.h"
#include "services/Showavi.h"

namespace {

const QString kCode = QStringLiteral("000000000007");

// Runs the service against a test server, with a data set whose post and delete hooks save at
// once. A test changes rows through the data set, then compares four records of what happened: the
// calls made, the rows stored, the caches refreshed and the animations shown.
class FeriOperServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.AddOperator(kCode, "Operador de Teste");
        // Notes the method names in call order, so a test can tell how many calls were made as
        // well as which.
        session.Connection().callObserver = [this](const QString& method, const QJsonArray&) {
            calls << method;
        };
        connection.SetServerName("KOV13000.rdmCalendOper");
        connection.SetPort(server.Port());
        connection.SetConnected(true);
        // The casts give the list one element type; the three field classes differ, and the loop
        // needs them as TField pointers.
        for (TField* f :
             {static_cast<TField*>(&code), static_cast<TField*>(&day), static_cast<TField*>(&text)})
            f->SetDataSet(&days);
        code.SetFieldName("CDOPERADOR");
        code.SetSize(12);
        day.SetFieldName("DTFERIOPER");
        text.SetFieldName("DSFERIOPER");
        text.SetSize(40);
        // Save runs inside Post and Delete, so an error it raises comes out of those calls, where
        // Failure can catch it.
        days.AfterPost = [this](TDataSet*) { FeriOperService::Save(connection, days); };
        days.AfterDelete = [this](TDataSet*) { FeriOperService::Save(connection, days); };
    }
    void FetchDays() {
        FeriOperService::Fetch(
            connection, "GetFeriOper",
            [] { return std::vector<TRemoteArg>{TRemoteArg::Text(kCode)}; }, days);
    }
    void InsertDay(const QDate& date, const QString& description) {
        days.Insert();
        code.SetAsString(kCode);
        day.SetAsDateTime(DateFromQDate(date));
        text.SetAsString(description);
        days.Post();
    }
    QStringList StoredDays() {
        QStringList out;
        for (const QVariantList& row : server.Query("SELECT DTFERIOPER, DSFERIOPER FROM FERIOPER "
                                                    "WHERE CDOPERADOR = ? ORDER BY DTFERIOPER",
                                                    {kCode}))
            out << row[0].toString() + " " + row[1].toString();
        return out;
    }
    // Returns the message of the exception the action raised, or an empty string when it ran
    // through. Exceptions of other types pass on to the test framework.
    QString Failure(const std::function<void()>& action) {
        try {
            action();
        } catch (const Exception& e) {
            return e.Message();
        }
        return {};
    }

    // Must be declared before the session, whose initialiser asks it for its port; members are
    // built in this order and destroyed in reverse.
    TTestServer server;
    TTestSession session{kCode, QStringLiteral("Operador de Teste"), server.Port()};
    TRobot robot;
    TNetConnection connection{nullptr};
    TClientDataSet days{nullptr};
    TStringField code{nullptr};
    TDateTimeField day{nullptr};
    TStringField text{nullptr};
    QStringList calls;
};

TEST_F(FeriOperServiceTest, AFetchReplacesTheRowsUnderAFetchingAnimation) {
    server.AddDay(kCode, QDate(2021, 12, 25), "Natal");
    server.AddDay(kCode, QDate(2019, 1, 1), "Ano Novo");
    FetchDays();
    EXPECT_EQ(days.RecordCount(), 2);
    // A fetch is recorded as kind 6; in the tests below, a save or a range removal adds a 1.
    EXPECT_EQ(robot.BusyKinds(), std::vector<int>{6});
    EXPECT_EQ(Showavi::Depth(), 0);
    // Fetched rows must not count as pending changes, or the next save would send them back.
    EXPECT_EQ(days.ChangeCount(), 0);
    EXPECT_TRUE(session.refreshes.isEmpty());
}

TEST_F(FeriOperServiceTest, EachPostIsSavedAloneThenMergedAndTheCacheRefreshed) {
    FetchDays();
    InsertDay(QDate(2021, 3, 1), "Carnaval");
    InsertDay(QDate(2021, 3, 2), "Carnaval");
    // Two posts give two separate SetFeriOper calls. The change count of 0 afterwards shows that
    // the first row was merged and not sent again with the second.
    EXPECT_EQ(calls, QStringList({"GetFeriOper", "SetFeriOper", "SetFeriOper"}));
    EXPECT_EQ(days.ChangeCount(), 0);
    EXPECT_EQ(StoredDays(), QStringList({"2021-03-01 Carnaval", "2021-03-02 Carnaval"}));
    EXPECT_EQ(session.refreshes, QList<QStringList>({{"FERIOPER"}, {"FERIOPER"}}));
    EXPECT_EQ(robot.BusyKinds(), (std::vector<int>{6, 1, 1}));
    EXPECT_EQ(Showavi::Depth(), 0);
}

TEST_F(FeriOperServiceTest, APostThatChangesNothingSendsNothing) {
    server.AddDay(kCode, QDate(2021, 12, 25), "Natal");
    FetchDays();
    // Drops the fetch from the list, so that whatever is in it later comes from the post.
    calls.clear();
    days.Edit();
    // Writes the value the field already holds. The post must then find no difference: no call, no
    // second animation and no refresh.
    text.SetAsString("Natal");
    days.Post();
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(robot.BusyKinds(), std::vector<int>{6});
    EXPECT_TRUE(session.refreshes.isEmpty());
}

TEST_F(FeriOperServiceTest, ARejectedSaveUndoesTheChangeRefreshesNoCacheAndReachesTheCaller) {
    // The trigger makes the database itself refuse this one date, so the error comes back through
    // the whole path from server to caller.
    server.Exec(
        "CREATE TRIGGER refuse_day BEFORE INSERT ON FERIOPER WHEN NEW.DTFERIOPER = '2021-05-01' "
        "BEGIN SELECT RAISE(ABORT, 'dia recusado'); END");
    FetchDays();
    const QString failure = Failure([&] { InsertDay(QDate(2021, 5, 1), "Trabalho"); });
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_EQ(days.RecordCount(), 0);
    EXPECT_EQ(days.ChangeCount(), 0);
    // The data set has to leave insert mode as well as drop the row, or the user would be stuck in
    // a record that cannot be saved.
    EXPECT_EQ(days.State(), TDataSetState::dsBrowse);
    EXPECT_TRUE(session.refreshes.isEmpty());
    EXPECT_EQ(Showavi::Depth(), 0);
    EXPECT_TRUE(StoredDays().isEmpty());
}

TEST_F(FeriOperServiceTest, ARejectedDeletionBringsTheRowBack) {
    server.AddDay(kCode, QDate(2021, 12, 25), "Natal");
    FetchDays();
    server.Exec(
        "CREATE TRIGGER keep_day BEFORE DELETE ON FERIOPER BEGIN SELECT RAISE(ABORT, 'não'); END");
    EXPECT_FALSE(Failure([&] { days.Delete(); }).isEmpty());
    EXPECT_EQ(days.RecordCount(), 1);
    // The field reads the current record, so this also shows that the cursor stands on the
    // restored row.
    EXPECT_EQ(text.AsString(), "Natal");
}

TEST_F(FeriOperServiceTest, AFailingFetchKeepsTheRowsItHad) {
    server.AddDay(kCode, QDate(2021, 12, 25), "Natal");
    FetchDays();
    const QString failure = Failure([&] {
        FeriOperService::Fetch(
            connection, "GetFeriOper",
            [] { return std::vector<TRemoteArg>{TRemoteArg::Text("12")}; }, days);
    });
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_EQ(days.RecordCount(), 1);
    EXPECT_EQ(Showavi::Depth(), 0);
}

TEST_F(FeriOperServiceTest, AnArgumentThatCannotBeBuiltStopsTheAnimationToo) {
    EXPECT_FALSE(
        Failure([&] {
            FeriOperService::Fetch(
                connection, "GetPesqOper",
                []() -> std::vector<TRemoteArg> {
                    // 30 February does not exist, so building the list fails. The recorded kind 6
                    // shows that the animation had started by then, and the empty call list that
                    // nothing was sent.
                    return {TRemoteArg::Text(kCode), TRemoteArg::Date(EncodeDate(2021, 2, 30))};
                },
                days);
        }).isEmpty());
    EXPECT_EQ(robot.BusyKinds(), std::vector<int>{6});
    EXPECT_EQ(Showavi::Depth(), 0);
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(FeriOperServiceTest, ARangeRemovalRemovesBothEndsAndRefreshesTheCache) {
    for (int d = 1; d <= 5; ++d) server.AddDay(kCode, QDate(2021, 7, d), "Férias");
    FetchDays();
    TDateTime first = EncodeDate(2021, 7, 2), last = EncodeDate(2021, 7, 4);
    // Of the days 1 to 5, the range 2 to 4 takes out both its ends and leaves 1 and 5. Three days
    // removed still give one refresh and one animation.
    FeriOperService::RemoveRange(connection, days, kCode, first, last);
    EXPECT_EQ(StoredDays(), QStringList({"2021-07-01 Férias", "2021-07-05 Férias"}));
    EXPECT_EQ(session.refreshes.size(), 1);
    EXPECT_EQ(robot.BusyKinds(), (std::vector<int>{6, 1}));
    // The caller's own variable must keep its value through the removal.
    EXPECT_EQ(last, EncodeDate(2021, 7, 4));
}

TEST_F(FeriOperServiceTest, AServerStoppedDuringASaveEndsItWithAnErrorAndUndoesTheRow) {
    FetchDays();
    // Shortened only after the fetch, so the limit of half a second applies to the save and keeps
    // the test quick.
    session.Connection().callTimeoutMs = 500;
    server.Pause();
    const QString failure = Failure([&] { InsertDay(QDate(2021, 9, 7), "Independência"); });
    // Resumed before the checks, so the server is running again when the fixture is taken down,
    // whatever they find.
    server.Resume();
    EXPECT_TRUE(failure.contains("não respondeu")) << failure.toStdString();
    EXPECT_EQ(days.RecordCount(), 0);
    EXPECT_EQ(Showavi::Depth(), 0);
}

}  // namespace

int main(int argc, char** argv) {
    // Qt's sockets and event loops need an application object, so it is created before a test can
    // run and outlives them all.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
