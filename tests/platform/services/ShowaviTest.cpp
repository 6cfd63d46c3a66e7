// Showavi: nested starts and stops, and what reaches the services.
#include <gtest/gtest.h>

#include "core/Application.h"
#include "core/UserServices.h"
#include "robot/Robot.h"
#include "services/Showavi.h"

namespace {

class ShowaviTest : public ::testing::Test {
protected:
    // The depth outlives the fixture, so a test that ends early would pass its running animations
    // on to the next. The robot is still alive here and receives these stops.
    void TearDown() override {
        while (Showavi::Depth() > 0) Showavi::DeactiveShowAvi();
    }
    TRobot robot;
};

TEST_F(ShowaviTest, StartsNestAndEachReachesTheServicesWithItsKind) {
    Showavi::ActiveShowAvi(nullptr, TShowAvi::SendingChanges);
    Showavi::ActiveShowAvi(nullptr, TShowAvi::Fetching);
    EXPECT_EQ(Showavi::Depth(), 2);
    EXPECT_EQ(robot.BusyDepth(), 2);
    // The kinds arrive as plain numbers in the order of the starts: SendingChanges is 1, Fetching
    // is 6.
    EXPECT_EQ(robot.BusyKinds(), std::vector<int>({1, 6}));

    Showavi::DeactiveShowAvi();
    EXPECT_EQ(Showavi::Depth(), 1);
    EXPECT_EQ(robot.BusyDepth(), 1);
    Showavi::DeactiveShowAvi();
    EXPECT_EQ(Showavi::Depth(), 0);
    EXPECT_EQ(robot.BusyDepth(), 0);
}

// Counts the calls themselves: the robot clamps its depth at zero, which would hide a stray stop.
class TCallCounter final : public TUserServices {
public:
    // Takes the place of the installed services and gives it back when destroyed, so it has to end
    // before the services it replaced.
    TCallCounter() : saved_(Application().Services()) { Application().SetServices(this); }
    ~TCallCounter() override { Application().SetServices(saved_); }
    void ShowMessage(TMsgKind, const QString&) override {}
    int Ask(const QString&, TMsgDlgType, const QStringList&) override { return 0; }
    int PickRow(const QString&, const QStringList&, const QList<QStringList>&) override {
        return -1;
    }
    void BusyStarted(TForm*, int) override { ++starts; }
    void BusyStopped() override { ++stops; }
    void ShowHelp(const QString&, int) override {}
    int starts = 0;
    int stops = 0;

private:
    TUserServices* saved_;
};

// The counter stands in for the robot during this test. Of the three stops only the second has a
// start to end, so one start and one stop are counted.
TEST_F(ShowaviTest, AStopWithNothingRunningIsHarmlessAndReachesNobody) {
    TCallCounter calls;
    Showavi::DeactiveShowAvi();
    EXPECT_EQ(calls.stops, 0);
    Showavi::ActiveShowAvi(nullptr, TShowAvi::Connecting);
    Showavi::DeactiveShowAvi();
    Showavi::DeactiveShowAvi();
    EXPECT_EQ(Showavi::Depth(), 0);
    EXPECT_EQ(calls.starts, 1);
    EXPECT_EQ(calls.stops, 1);
}

TEST_F(ShowaviTest, TheDepthIsCountedAlsoWithNobodyWatching) {
    // The count is kept by Showavi and not by the services, so it goes on without them.
    Application().SetServices(nullptr);
    Showavi::ActiveShowAvi(nullptr, TShowAvi::Fetching);
    EXPECT_EQ(Showavi::Depth(), 1);
    Showavi::DeactiveShowAvi();
    EXPECT_EQ(Showavi::Depth(), 0);
    // The robot is put back, so the fixture ends with the services it began with.
    Application().SetServices(&robot);
}

// The kind is handed to the services as an int, so moving an enumerator would change its meaning
// there without a compile error.
TEST(ShowaviKindTest, KindsKeepTheHostsNumbers) {
    EXPECT_EQ(static_cast<int>(TShowAvi::Connecting), 0);
    EXPECT_EQ(static_cast<int>(TShowAvi::SendingChanges), 1);
    EXPECT_EQ(static_cast<int>(TShowAvi::Fetching), 6);
}

}  // namespace
