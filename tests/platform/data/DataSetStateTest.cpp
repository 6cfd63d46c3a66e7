// The browse/edit/insert state machine: every transition and every illegal call, with the
// state it leaves, the rows it leaves, the error it raises and the announcements it makes.
#include <gtest/gtest.h>

#include <functional>

#include "DataSetTester.h"
#include "DataTestSupport.h"
#include "core/Exceptions.h"
#include "data/ClientDataSet.h"
#include "data/DateTimeField.h"
#include "data/StringField.h"

namespace {

using S = TDataSetState;

// Closed and Empty differ: Empty is an open dataset without rows, where Insert works and Edit
// fails for lack of a record; Closed refuses both.
enum class TStart { Closed, Empty, TwoRows, Editing, Inserting };

// One call made from one starting point, with everything it must leave behind. State, rows and
// announcements are checked after an error too, so a refused call also has to leave the dataset as
// it was.
struct TTransition {
    const char* name;
    TStart start;
    std::function<void(TFeriOper&)> action;
    S state;
    // A row being inserted is not stored yet and does not appear here; an edit shows its old
    // description until it is posted.
    QStringList rows;       // descriptions of the stored rows afterwards
    // Decides how the test runs: when empty the call must not raise, otherwise it must.
    QString error;          // part of the EDatabaseError's message; empty when none is raised
    QStringList announced;  // what a data source heard
};
// Table rows print as their name, in failures and in the test names CTest lists.
void PrintTo(const TTransition& row, std::ostream* os) {
    *os << row.name;
}

// Closed is a dataset that has not been loaded. The other starts leave the cursor on the first
// row, and Editing and Inserting also leave an unposted description, so a case can tell whether
// the call posts it or throws it away.
void Prepare(TFeriOper& f, TStart start) {
    if (start == TStart::Closed) return;
    f.Load(start == TStart::Empty ? std::vector<TDay>{}
                                  : std::vector<TDay>{Christmas(), NewYear()});
    if (start == TStart::Editing) {
        f.cds.Edit();
        f.description.SetAsString("Natal editado");
    }
    if (start == TStart::Inserting) {
        // The new row takes its place at the cursor, ahead of Natal, which is where
        // PostInsertAtCursor expects it.
        f.cds.Insert();
        f.description.SetAsString("Novo");
    }
}

// Parts of messages, matched by content, so the rest of the wording is free. A closed dataset
// gives this one on Insert, Edit, Post, Delete and First; Close and Cancel accept it silently.
const QString kClosed = "está fechado";
// Also what a field write gives on a closed dataset, because the field asks for edit or insert
// mode and a closed dataset is in neither.
const QString kNotEditing = "não está em modo de edição ou inserção";
// Expected wherever nothing was stored, including while an insert is pending or after it is
// cancelled.
const QStringList kBoth{"Natal", "Ano novo"};
// Leaving edit or insert mode announces the state first and the refresh second, whether by Post,
// by Cancel or by Delete. Calls that post on their own start with this pair and add theirs: Next
// while editing gives it and then one more refresh for the move.
const QStringList kPosted{"state dsBrowse", "refresh"};

// One row per transition; kept one line each so the table reads as a table.
// clang-format off
const TTransition kTransitions[] = {
    {"OpenClosed", TStart::Closed, [](TFeriOper& f) { f.cds.Open(); }, S::dsBrowse, {}, "", {"state dsBrowse"}},
    {"OpenOpen", TStart::TwoRows, [](TFeriOper& f) { f.cds.Open(); }, S::dsBrowse, kBoth, "", {}},
    {"CloseBrowse", TStart::TwoRows, [](TFeriOper& f) { f.cds.Close(); }, S::dsInactive, {}, "", {"state dsInactive"}},
    {"CloseDiscardsEdit", TStart::Editing, [](TFeriOper& f) { f.cds.Close(); }, S::dsInactive, {}, "", {"state dsInactive"}},
    {"CloseClosed", TStart::Closed, [](TFeriOper& f) { f.cds.Close(); }, S::dsInactive, {}, "", {}},
    {"InsertBrowse", TStart::TwoRows, [](TFeriOper& f) { f.cds.Insert(); }, S::dsInsert, kBoth, "", {"state dsInsert", "refresh"}},
    {"InsertEmpty", TStart::Empty, [](TFeriOper& f) { f.cds.Insert(); }, S::dsInsert, {}, "", {"state dsInsert", "refresh"}},
    {"InsertWhileEditingPostsFirst", TStart::Editing, [](TFeriOper& f) { f.cds.Insert(); }, S::dsInsert,
     {"Natal editado", "Ano novo"}, "", {"state dsBrowse", "refresh", "state dsInsert", "refresh"}},
    {"InsertClosed", TStart::Closed, [](TFeriOper& f) { f.cds.Insert(); }, S::dsInactive, {}, kClosed, {}},
    {"EditBrowse", TStart::TwoRows, [](TFeriOper& f) { f.cds.Edit(); }, S::dsEdit, kBoth, "", {"state dsEdit"}},
    {"EditEmpty", TStart::Empty, [](TFeriOper& f) { f.cds.Edit(); }, S::dsBrowse, {}, "Não há registro para editar", {}},
    {"EditClosed", TStart::Closed, [](TFeriOper& f) { f.cds.Edit(); }, S::dsInactive, {}, kClosed, {}},
    {"EditWhileInserting", TStart::Inserting, [](TFeriOper& f) { f.cds.Edit(); }, S::dsInsert, kBoth, "", {}},
    {"PostBrowse", TStart::TwoRows, [](TFeriOper& f) { f.cds.Post(); }, S::dsBrowse, kBoth, kNotEditing, {}},
    {"PostClosed", TStart::Closed, [](TFeriOper& f) { f.cds.Post(); }, S::dsInactive, {}, kClosed, {}},
    {"PostEdit", TStart::Editing, [](TFeriOper& f) { f.cds.Post(); }, S::dsBrowse, {"Natal editado", "Ano novo"}, "", kPosted},
    {"PostInsertAtCursor", TStart::Inserting, [](TFeriOper& f) { f.cds.Post(); }, S::dsBrowse,
     {"Novo", "Natal", "Ano novo"}, "", kPosted},
    {"CancelEdit", TStart::Editing, [](TFeriOper& f) { f.cds.Cancel(); }, S::dsBrowse, kBoth, "", kPosted},
    {"CancelInsert", TStart::Inserting, [](TFeriOper& f) { f.cds.Cancel(); }, S::dsBrowse, kBoth, "", kPosted},
    {"CancelBrowse", TStart::TwoRows, [](TFeriOper& f) { f.cds.Cancel(); }, S::dsBrowse, kBoth, "", {}},
    {"CancelClosed", TStart::Closed, [](TFeriOper& f) { f.cds.Cancel(); }, S::dsInactive, {}, "", {}},
    {"DeleteBrowse", TStart::TwoRows, [](TFeriOper& f) { f.cds.Delete(); }, S::dsBrowse, {"Ano novo"}, "", {"refresh"}},
    {"DeleteEmpty", TStart::Empty, [](TFeriOper& f) { f.cds.Delete(); }, S::dsBrowse, {}, "Não há registro para excluir", {}},
    {"DeleteClosed", TStart::Closed, [](TFeriOper& f) { f.cds.Delete(); }, S::dsInactive, {}, kClosed, {}},
    {"DeleteWhileEditing", TStart::Editing, [](TFeriOper& f) { f.cds.Delete(); }, S::dsBrowse, {"Ano novo"}, "", kPosted},
    {"DeleteWhileInsertingCancels", TStart::Inserting, [](TFeriOper& f) { f.cds.Delete(); }, S::dsBrowse, kBoth, "", kPosted},
    {"NextWhileEditingPostsFirst", TStart::Editing, [](TFeriOper& f) { f.cds.Next(); }, S::dsBrowse,
     {"Natal editado", "Ano novo"}, "", {"state dsBrowse", "refresh", "refresh"}},
    {"FirstClosed", TStart::Closed, [](TFeriOper& f) { f.cds.First(); }, S::dsInactive, {}, kClosed, {}},
    {"RecNoOutOfRange", TStart::TwoRows, [](TFeriOper& f) { f.cds.SetRecNo(3); }, S::dsBrowse, kBoth, "fora do intervalo", {}},
    {"FieldWriteInBrowse", TStart::TwoRows, [](TFeriOper& f) { f.description.SetAsString("x"); }, S::dsBrowse, kBoth, kNotEditing, {}},
    {"FieldWriteClosed", TStart::Closed, [](TFeriOper& f) { f.description.SetAsString("x"); }, S::dsInactive, {}, kNotEditing, {}},
};
// clang-format on

class DataSetTransition : public ::testing::TestWithParam<TTransition> {};

TEST_P(DataSetTransition, LeavesTheStateRowsAndAnnouncementsExpected) {
    const TTransition& t = GetParam();
    TFeriOper f;
    Prepare(f, t.start);
    // Attached after Prepare, so the announcements of loading and of entering edit or insert mode
    // are not counted.
    TDataSetTester tester(f.cds);
    if (t.error.isEmpty()) {
        t.action(f);
    } else {
        try {
            t.action(f);
            // Reached just when the call returns normally. It records the failure and goes on, so
            // the checks below still show what state the call left.
            ADD_FAILURE() << "no error raised";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.Message().contains(t.error)) << e.Message().toStdString();
            // Errors begin with the dataset's name, which tells the user or a log which dataset
            // refused.
            EXPECT_TRUE(e.Message().startsWith("cdsFeriOper: ")) << e.Message().toStdString();
        }
    }
    EXPECT_EQ(f.cds.State(), t.state);
    EXPECT_EQ(f.Descriptions(), t.rows);
    EXPECT_EQ(tester.Transcript(), t.announced);
    // Compares the state after the call, also when it raised; an empty list means no difference
    // was found.
    EXPECT_EQ(tester.InSync(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Table, DataSetTransition, ::testing::ValuesIn(kTransitions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DataSetCursor, FirstNextEofWalkEveryRowOnce) {
    TFeriOper f;
    f.Load({Christmas(), NewYear(), Carnival()});
    QStringList seen;
    // Eof becomes true when Next is called on the last row, not on reaching it. On row 3 it is
    // still false, so Carnaval is read; the next call finds no row 4, keeps RecNo at 3 and ends
    // the loop. Were it true on arrival, the last row would be skipped.
    for (f.cds.First(); !f.cds.Eof(); f.cds.Next()) seen << f.description.AsString();
    EXPECT_EQ(seen, QStringList({"Natal", "Ano novo", "Carnaval"}));
    EXPECT_EQ(f.cds.RecNo(), 3);
    f.cds.Prior();
    EXPECT_EQ(f.cds.RecNo(), 2);
    f.cds.Last();
    // Last sets Eof at once, without a further Next.
    EXPECT_TRUE(f.cds.Eof());
    f.Load({});
    // Without rows both ends are true together, so a First to Eof loop does not run even once.
    EXPECT_TRUE(f.cds.Eof() && f.cds.Bof() && f.cds.IsEmpty());
    // RecNo counts from 1, and -1 says there is no current row.
    EXPECT_EQ(f.cds.RecNo(), -1);
}

TEST(DataSetCursor, DeletingTheLastRowMakesThePreviousOneCurrent) {
    TFeriOper f;
    f.Load({Christmas(), NewYear()});
    f.cds.Last();
    f.cds.Delete();
    // No row follows the deleted one, so the cursor steps back from 2 to 1. When a row does
    // follow, it becomes current instead.
    EXPECT_EQ(f.cds.RecNo(), 1);
    EXPECT_EQ(f.description.AsString(), "Natal");
    f.cds.Delete();
    EXPECT_TRUE(f.cds.IsEmpty());
    // With no current row a field reads as null; it must not keep the value of the deleted row.
    EXPECT_TRUE(f.description.IsNull());
}

TEST(DataSetCursor, ClosedCountsAsEmptyAndARowBeingInsertedAsOne) {
    TFeriOper f;
    EXPECT_TRUE(f.cds.IsEmpty());
    EXPECT_EQ(f.cds.RecordCount(), 0);
    f.Load({});
    f.cds.Insert();
    // IsEmpty takes the row being inserted into account while RecordCount counts stored rows, so
    // the two cannot be swapped: here there is a row to fill in, yet the count is 0.
    EXPECT_FALSE(f.cds.IsEmpty());
    EXPECT_EQ(f.cds.RecordCount(), 0);
}

struct TEventLog {
    QStringList entries;
    // The handler keeps a pointer to this log, so the log must stay in place while the handler can
    // still be called.
    TDataSetNotifyEvent Note(const QString& what) {
        return [this, what](TDataSet* ds) { entries << what + " " + ds->Name(); };
    }
};

TEST(DataSetEvents, RunInOrderAroundTheTransitions) {
    TFeriOper f;
    TEventLog log;
    f.cds.AfterOpen = log.Note("AfterOpen");
    f.cds.AfterClose = log.Note("AfterClose");
    f.cds.AfterScroll = log.Note("AfterScroll");
    f.cds.BeforePost = [&](TDataSet* ds) {
        // Logs the state instead of the name, which fixes when each event runs: BeforePost still
        // in dsInsert, AfterPost already in dsBrowse.
        log.entries << "BeforePost " + QString(StateName(ds->State()));
    };
    f.cds.AfterPost = [&](TDataSet* ds) {
        log.entries << "AfterPost " + QString(StateName(ds->State()));
    };
    f.cds.AfterDelete = log.Note("AfterDelete");
    // The first load adds AfterOpen and AfterScroll; the insert adds its two post events but no
    // scroll; the delete adds AfterDelete and then AfterScroll; the second load closes first and
    // adds AfterClose, AfterOpen and AfterScroll. That makes 2 + 2 + 2 + 3 = 9 entries.
    f.Load({Christmas()});
    f.Write(NewYear(), true);
    f.cds.Delete();
    f.Load({});
    EXPECT_EQ(log.entries,
              QStringList({"AfterOpen cdsFeriOper", "AfterScroll cdsFeriOper",
                           "BeforePost dsInsert", "AfterPost dsBrowse", "AfterDelete cdsFeriOper",
                           "AfterScroll cdsFeriOper", "AfterClose cdsFeriOper",
                           "AfterOpen cdsFeriOper", "AfterScroll cdsFeriOper"}));
}

TEST(DataSetEvents, AnExceptionFromAfterPostPassesThroughPostWithTheRowStored) {
    TFeriOper f;
    f.Load({});
    // The handler runs when the row is already stored, so its exception reaches the caller of Post
    // but undoes nothing. A caller that wants the row out again has to do that itself.
    f.cds.AfterPost = [](TDataSet*) { throw EDatabaseError("servidor recusou"); };
    EXPECT_THROW(f.Write(Christmas(), true), EDatabaseError);
    EXPECT_EQ(f.cds.State(), S::dsBrowse);
    EXPECT_EQ(f.Descriptions(), QStringList{"Natal"});
}

TEST(DataSetEvents, AnExceptionFromBeforePostLeavesTheRowBeingEdited) {
    TFeriOper f;
    f.Load({Christmas()});
    // Raising here is the way to refuse a post: it happens before the row is stored.
    f.cds.BeforePost = [](TDataSet*) { throw EDatabaseError("recusado"); };
    f.cds.Edit();
    f.description.SetAsString("Outro");
    EXPECT_THROW(f.cds.Post(), EDatabaseError);
    // The user can correct the row and post again, because the edit and the typed text are both
    // kept and nothing was logged.
    EXPECT_EQ(f.cds.State(), S::dsEdit);
    EXPECT_EQ(f.description.AsString(), "Outro");
    EXPECT_EQ(f.cds.ChangeCount(), 0);
}

TEST(DataSetEvents, AnExceptionFromAfterDeletePassesThroughDeleteWithTheRowGone) {
    TFeriOper f;
    f.Load({Christmas(), NewYear()});
    f.cds.AfterDelete = [](TDataSet*) { throw EDatabaseError("servidor recusou"); };
    EXPECT_THROW(f.cds.Delete(), EDatabaseError);
    // As with AfterPost, the exception comes too late to keep the row: Natal is gone and the
    // dataset is browsing when the caller catches it.
    EXPECT_EQ(f.Descriptions(), QStringList{"Ano novo"});
    EXPECT_EQ(f.cds.State(), S::dsBrowse);
}

}  // namespace
