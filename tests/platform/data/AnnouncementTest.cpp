// Announcements: dataset -> data sources -> links, at once; suspended and resumed display;
// data sources that change their dataset.
#include <gtest/gtest.h>

#include <functional>

#include "DataSetTester.h"
#include "DataTestSupport.h"
#include "data/ClientDataSet.h"
#include "data/DataSource.h"
#include "data/DateTimeField.h"
#include "data/StringField.h"

namespace {

// One way of using a suspension, with the announcements expected when it ends.
struct TSuspension {
    const char* name;
    bool open;                               // the dataset is open when the suspension begins
    std::function<void(TFeriOper&)> during;  // what happens while suspended
    QStringList resumed;                     // what the last EnableControls announces
};
// Table rows print as their name, in failures and in the test names CTest lists.
void PrintTo(const TSuspension& row, std::ostream* os) {
    *os << row.name;
}

// Resuming compares the state at the start with the state at the end, not the steps between.
// Writing a whole record goes through an edit and back to dsBrowse, and reloading closes and
// reopens, so both yield a bare refresh. The refresh comes even when nothing happened.
const TSuspension kSuspensions[] = {
    {"NothingHappens", true, [](TFeriOper&) {}, {"refresh"}},
    {"StateChangesAndStays", true, [](TFeriOper& f) { f.cds.Edit(); }, {"state dsEdit", "refresh"}},
    {"StateChangesAndComesBack",
     true,
     [](TFeriOper& f) { f.Write(Carnival(), true); },
     {"refresh"}},
    {"ReloadedWhileOpen", true, [](TFeriOper& f) { f.Load({Carnival()}); }, {"refresh"}},
    {"LoadedWhileClosed",
     false,
     [](TFeriOper& f) { f.Load({Carnival()}); },
     {"state dsBrowse", "refresh"}},
    {"Closed", true, [](TFeriOper& f) { f.cds.Close(); }, {"state dsInactive", "refresh"}},
    {"NestedSuspension",
     true,
     [](TFeriOper& f) {
         f.cds.DisableControls();
         f.cds.Edit();
         // This ends the inner suspension alone. The write that follows must still be silent, and
         // the one outside this function resumes the display.
         f.cds.EnableControls();
         f.description.SetAsString("x");
     },
     {"state dsEdit", "refresh"}},
};

class Suspension : public ::testing::TestWithParam<TSuspension> {};

TEST_P(Suspension, AnnouncesNothingUntilResumedThenTheStateIfItDiffersThenARefresh) {
    const TSuspension& s = GetParam();
    TFeriOper f;
    // Loaded before the tester is attached, so opening the dataset is not part of the transcript.
    if (s.open) f.Load({Christmas()});
    TDataSetTester tester(f.cds);
    f.cds.DisableControls();
    EXPECT_TRUE(f.cds.ControlsDisabled());
    s.during(f);
    EXPECT_EQ(tester.Transcript(), QStringList());
    f.cds.EnableControls();
    EXPECT_FALSE(f.cds.ControlsDisabled());
    EXPECT_EQ(tester.Transcript(), s.resumed);
    // InSync lists differences, so an empty list means that the tester agrees with the dataset.
    EXPECT_EQ(tester.InSync(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Table, Suspension, ::testing::ValuesIn(kSuspensions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Announcements, AnEnableControlsWithNothingPendingDoesNothing) {
    TFeriOper f;
    f.Load({Christmas()});
    TDataSetTester tester(f.cds);
    // If these two calls were counted, the level would fall to -2 and a later DisableControls
    // would bring it to -1, which is not suspended.
    f.cds.EnableControls();
    f.cds.EnableControls();
    EXPECT_EQ(tester.Transcript(), QStringList());
    // The extra calls did not bank a resume: one DisableControls still suspends.
    f.cds.DisableControls();
    f.cds.Edit();
    EXPECT_EQ(tester.Transcript(), QStringList());
    f.cds.EnableControls();
    EXPECT_EQ(tester.Transcript(), QStringList({"state dsEdit", "refresh"}));
}

TEST(Announcements, FieldWritesAreAnnouncedWithTheirField) {
    TFeriOper f;
    f.Load({Christmas()});
    TDataSetTester tester(f.cds);
    f.Write(NewYear(), false);
    // Outside a suspension each step is announced as it happens: entering the edit, every field as
    // it is written, then the return to dsBrowse with a refresh.
    EXPECT_EQ(tester.Transcript(),
              QStringList({"state dsEdit", "field CDOPERADOR", "field DTFERIOPER",
                           "field DSFERIOPER", "state dsBrowse", "refresh"}));
    EXPECT_EQ(tester.InSync(), QStringList());
}

TEST(Announcements, EveryDataSourceOfTheDatasetHearsAtOnce) {
    TFeriOper f;
    TDataSetTester first(f.cds);
    TDataSetTester second(f.cds);
    f.Load({Christmas()});
    f.cds.Delete();
    // Loading announces the state. Deleting the single record leaves the dataset in dsBrowse, so
    // it adds just the refresh.
    EXPECT_EQ(first.Transcript(), QStringList({"state dsBrowse", "refresh"}));
    EXPECT_EQ(second.Transcript(), first.Transcript());
}

// A data source's OnStateChange and OnDataChange, as the screen's dtsPadrao uses them.
class DataSourceEvents : public ::testing::Test {
protected:
    void SetUp() override {
        source.OnStateChange = [this](TObject* sender) {
            log << QStringLiteral("OnStateChange %1 %2")
                       .arg(static_cast<TDataSource*>(sender)->Name(), StateName(source.State()));
        };
        source.OnDataChange = [this](TObject*, TField* field) {
            // A null field means that the data as a whole changed, which is logged as "-".
            log << QStringLiteral("OnDataChange %1").arg(field ? field->FieldName() : "-");
        };
    }
    // Declared before source, which is created in this object's owner; members are initialised in
    // declaration order.
    TFeriOper f;
    TDataSource& source = Make<TDataSource>(f.owner, "dtsPadrao");
    QStringList log;
};

TEST_F(DataSourceEvents, ReloadingAnOpenDatasetRunsOnStateChangeForCloseAndForOpen) {
    f.Load({Christmas()});
    source.SetDataSet(&f.cds);
    // Attaching the source has already logged its own events, which are not under test here.
    log.clear();
    f.Load({NewYear()});
    // Without a suspension both transitions are heard, although the state ends where it began. The
    // same reload while suspended gives a single refresh.
    EXPECT_EQ(log, QStringList(
                       {"OnStateChange dtsPadrao dsInactive", "OnStateChange dtsPadrao dsBrowse"}));
}

TEST_F(DataSourceEvents, SettingTheDatasetReannouncesAndRunsOnStateChangeWhenTheStateDiffers) {
    f.Load({Christmas()});
    TFeriOper other;
    other.Load({NewYear()});
    source.SetDataSet(&f.cds);
    // The source goes from dsInactive to dsBrowse, so the state event runs and the data event
    // follows.
    EXPECT_EQ(log, QStringList({"OnStateChange dtsPadrao dsBrowse", "OnDataChange -"}));
    log.clear();
    source.SetDataSet(&other.cds);
    // Both datasets are in dsBrowse, so changing between them brings new data but no state event.
    EXPECT_EQ(log, QStringList{"OnDataChange -"});
    log.clear();
    source.SetDataSet(&other.cds);
    source.SetDataSet(nullptr);
    // Two calls leave one line: setting the same dataset again is silent, and detaching reports
    // dsInactive without a data event.
    EXPECT_EQ(log, QStringList{"OnStateChange dtsPadrao dsInactive"});
    EXPECT_EQ(source.State(), TDataSetState::dsInactive);
}

TEST_F(DataSourceEvents, FieldChangesNameTheFieldAndResumeRunsOnStateChangeOnce) {
    f.Load({Christmas()});
    source.SetDataSet(&f.cds);
    log.clear();
    f.cds.DisableControls();
    // The state goes dsBrowse, dsEdit, dsBrowse, dsEdit while suspended. Resuming sees just the
    // two ends, so OnStateChange runs once, and the write of "x" is covered by the general data
    // event.
    f.cds.Edit();
    f.description.SetAsString("x");
    f.cds.Post();
    f.cds.Edit();
    EXPECT_EQ(log, QStringList());
    f.cds.EnableControls();
    f.description.SetAsString("y");
    EXPECT_EQ(log, QStringList({"OnStateChange dtsPadrao dsEdit", "OnDataChange -",
                                "OnDataChange DSFERIOPER"}));
}

TEST(DataSourceLinks, ADataSourceOrDatasetDestroyedFirstLeavesTheOthersDetached) {
    TFeriOper f;
    f.Load({Christmas()});
    // Held by pointer so that the tester can be destroyed while the dataset is still open.
    auto tester = std::make_unique<TDataSetTester>(f.cds);
    {
        // Leaving this block destroys the source with its owner while it is still attached. The
        // Edit that follows would reach a dead object if the source had not detached itself.
        TTestOwner owner;
        TDataSource& source = Make<TDataSource>(owner, "dts");
        source.SetDataSet(&f.cds);
    }
    f.cds.Edit();
    EXPECT_EQ(tester->Transcript(), QStringList{"state dsEdit"});
    tester.reset();
    // Nothing is left to listen, so there is no transcript to compare; the point is that the
    // announcement does not reach the destroyed tester.
    f.cds.Post();
}

}  // namespace
