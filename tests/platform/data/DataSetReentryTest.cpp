// Handlers that change the dataset from inside one of its operations (BeforePost, AfterPost, a data
// source's OnStateChange): the operation re-checks the state after each event and never goes on
// with a buffer or a cursor that the handler made stale. And AfterScroll, which runs only when
// the cursor lands on another row.
#include <gtest/gtest.h>

#include <functional>

#include "DataSetTester.h"
#include "DataTestSupport.h"
#include "core/Exceptions.h"
#include "data/ClientDataSet.h"
#include "data/DataSource.h"
#include "data/DateTimeField.h"
#include "data/StringField.h"

namespace {

using S = TDataSetState;

struct TCancelledPost {
    const char* name;
    std::vector<TDay> rows;
    bool insert;
};
void PrintTo(const TCancelledPost& row, std::ostream* os) {
    *os << row.name;
}

class CancelledPost : public ::testing::TestWithParam<TCancelledPost> {};

// A cancelled post is abandoned: nothing is stored, no change is logged, AfterPost does not run.
TEST_P(CancelledPost, StoresNothingAndRunsNoAfterPost) {
    const TCancelledPost& c = GetParam();
    TFeriOper f;
    f.Load(c.rows);
    const QStringList before = f.Descriptions();
    int afterPosts = 0;
    f.cds.BeforePost = [](TDataSet* ds) { ds->Cancel(); };
    f.cds.AfterPost = [&](TDataSet*) { ++afterPosts; };
    TDataSetTester tester(f.cds);
    c.insert ? f.cds.Insert() : f.cds.Edit();
    f.description.SetAsString("Cancelado");
    f.cds.Post();
    EXPECT_EQ(f.cds.State(), S::dsBrowse);
    EXPECT_EQ(f.Descriptions(), before);
    EXPECT_EQ(f.cds.ChangeCount(), 0);
    EXPECT_EQ(afterPosts, 0);
    EXPECT_EQ(tester.InSync(), QStringList());
    // The dataset is whole: every row reads, and a later post stores what it was given.
    for (f.cds.First(); !f.cds.Eof(); f.cds.Next()) EXPECT_FALSE(f.date.IsNull());
    f.cds.BeforePost = nullptr;
    f.Write(Carnival(), true);
    EXPECT_TRUE(f.Descriptions().contains("Carnaval"));
}

INSTANTIATE_TEST_SUITE_P(Table, CancelledPost,
                         ::testing::Values(TCancelledPost{"Edit", {Christmas(), NewYear()}, false},
                                           TCancelledPost{"Insert", {Christmas(), NewYear()}, true},
                                           TCancelledPost{"InsertIntoEmpty", {}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A cursor move posts first; when that post's AfterPost starts another edit, moving would leave
// the edit buffer of one row on another, and the next post would copy it there.
TEST(DataSetReentry, AMoveWhosePostLeftTheDatasetEditingFailsAndMovesNothing) {
    struct TMove {
        const char* name;
        std::function<void(TDataSet&)> move;
    };
    const TMove moves[] = {
        {"Locate", [](TDataSet& ds) { ds.Locate("DSFERIOPER", QVariant("Ano novo")); }},
        {"Next", [](TDataSet& ds) { ds.Next(); }},
        {"Last", [](TDataSet& ds) { ds.Last(); }},
        {"SetRecNo", [](TDataSet& ds) { ds.SetRecNo(2); }},
        {"Insert", [](TDataSet& ds) { ds.Insert(); }},
    };
    for (const TMove& m : moves) {
        SCOPED_TRACE(m.name);
        TFeriOper f;
        f.Load({Christmas(), NewYear()});
        bool again = true;
        f.cds.AfterPost = [&](TDataSet* ds) {
            if (std::exchange(again, false)) ds->Edit();
        };
        f.cds.Edit();
        f.description.SetAsString("Natal editado");
        EXPECT_THROW(m.move(f.cds), EDatabaseError);
        EXPECT_EQ(f.cds.State(), S::dsEdit);
        EXPECT_EQ(f.cds.RecNo(), 1);
        f.cds.Post();
        EXPECT_EQ(f.Descriptions(), QStringList({"Natal editado", "Ano novo"}));
    }
}

// Deleting the row being edited: a state-change handler that closes the dataset runs only once
// the row is gone, never between dropping the edit and removing the row.
TEST(DataSetReentry, ADeleteFromEditSurvivesAStateChangeHandlerThatClosesTheDataset) {
    TFeriOper f;
    f.Load({Christmas(), NewYear()});
    TDataSource& source = Make<TDataSource>(f.owner, "dtsPadrao");
    source.SetDataSet(&f.cds);
    QStringList deleted;
    f.cds.AfterDelete = [&](TDataSet*) { deleted << "AfterDelete"; };
    source.OnStateChange = [&](TObject*) {
        if (f.cds.State() == S::dsBrowse) {
            deleted << "rows " + QString::number(f.cds.RecordCount());
            f.cds.Close();
        }
    };
    f.cds.Edit();
    f.cds.Delete();
    EXPECT_EQ(deleted, QStringList({"rows 1", "AfterDelete"}));
    EXPECT_EQ(f.cds.State(), S::dsInactive);
}

TEST(DataSetScroll, AfterScrollRunsOnlyWhenTheCursorLandsOnAnotherRow) {
    struct TScroll {
        const char* name;
        std::function<void(TDataSet&)> move;
        int scrolls;
    };
    const TScroll scrolls[] = {
        {"LocateTheCurrentRow", [](TDataSet& ds) { ds.Locate("DSFERIOPER", QVariant("Natal")); },
         0},
        {"LocateAnother", [](TDataSet& ds) { ds.Locate("DSFERIOPER", QVariant("Carnaval")); }, 1},
        {"LocateNone", [](TDataSet& ds) { ds.Locate("DSFERIOPER", QVariant("Nenhum")); }, 0},
        {"FirstOnTheFirst", [](TDataSet& ds) { ds.First(); }, 0},
        {"Next", [](TDataSet& ds) { ds.Next(); }, 1},
        {"PriorOnTheFirst", [](TDataSet& ds) { ds.Prior(); }, 0},
        {"SetRecNoOfTheCurrent", [](TDataSet& ds) { ds.SetRecNo(1); }, 0},
        {"LastThenLastAgain",
         [](TDataSet& ds) {
             ds.Last();
             ds.Last();
         },
         1},
    };
    for (const TScroll& s : scrolls) {
        SCOPED_TRACE(s.name);
        TFeriOper f;
        f.Load({Christmas(), NewYear(), Carnival()});
        int count = 0;
        f.cds.AfterScroll = [&](TDataSet*) { ++count; };
        s.move(f.cds);
        EXPECT_EQ(count, s.scrolls);
    }
}

}  // namespace
