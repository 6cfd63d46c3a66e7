// Client datasets: loading packets, the change log and its delta, merge and cancel.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <functional>

#include "DataSetTester.h"
#include "DataTestSupport.h"
#include "core/Exceptions.h"
#include "data/ClientDataSet.h"
#include "data/DateTimeField.h"
#include "data/StringField.h"

namespace {

// The three builders give entries in the shape the delta uses: an insert has just the new values,
// a delete just the old ones, a modify both.
QJsonObject Insert(const TDay& day) {
    return {{"kind", "insert"}, {"new", DayValues(day)}};
}
QJsonObject Modify(const TDay& from, const TDay& to) {
    return {{"kind", "modify"}, {"old", DayValues(from)}, {"new", DayValues(to)}};
}
QJsonObject Delete(const TDay& day) {
    return {{"kind", "delete"}, {"old", DayValues(day)}};
}

// Works on its own copy, so the day passed in stays as it was and the result differs from it in
// the description alone.
TDay Described(TDay day, const QString& description) {
    day.description = description;
    return day;
}

// Compares JSON as text, which makes the order of entries count and keeps failures readable.
// toArray() turns anything that is not an array into an empty one, printed as [].
QString Compact(const QJsonValue& value) {
    return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
}

struct TLogCase {
    const char* name;
    std::function<void(TFeriOper&)> changes;  // made on the rows Natal, Ano novo (cursor on Natal)
    // Its size is also the expected ChangeCount, and an empty delta means CancelUpdates is
    // expected to announce nothing.
    QJsonArray delta;
    QStringList rows;  // stored rows after the changes
};
// Table rows print as their name, in failures and in the test names CTest lists.
void PrintTo(const TLogCase& row, std::ostream* os) {
    *os << row.name;
}

// Write's second argument chooses between a new row (true) and an edit of the current one (false).
// A new row goes in at the cursor, which is why Carnaval comes before Natal in the expected rows.
const TLogCase kLogCases[] = {
    {"InsertLogsAnInsert",
     [](TFeriOper& f) { f.Write(Carnival(), true); },
     {Insert(Carnival())},
     {"Carnaval", "Natal", "Ano novo"}},
    {"EditLogsAModify",
     [](TFeriOper& f) { f.Write(Described(Christmas(), "Véspera"), false); },
     {Modify(Christmas(), Described(Christmas(), "Véspera"))},
     {"Véspera", "Ano novo"}},
    {"EditThatChangesNothingLogsNothing",
     [](TFeriOper& f) { f.Write(Christmas(), false); },
     {},
     {"Natal", "Ano novo"}},
    {"EditWithoutWritingLogsNothing",
     [](TFeriOper& f) {
         // Entering and leaving edit mode without touching a field must not count as a change.
         f.cds.Edit();
         f.cds.Post();
     },
     {},
     {"Natal", "Ano novo"}},
    {"DeleteLogsADelete",
     [](TFeriOper& f) { f.cds.Delete(); },
     {Delete(Christmas())},
     {"Ano novo"}},
    {"EditOfAnInsertedRowFoldsIntoTheInsert",
     [](TFeriOper& f) {
         // The posted row stays current, so the second Write edits Carnaval. The delta still has
         // one insert, carrying the final description, because the row was not among the loaded
         // ones.
         f.Write(Carnival(), true);
         f.Write(Described(Carnival(), "Cinzas"), false);
     },
     {Insert(Described(Carnival(), "Cinzas"))},
     {"Cinzas", "Natal", "Ano novo"}},
    {"DeleteOfAnInsertedRowLeavesNothing",
     [](TFeriOper& f) {
         // An insert and its delete cancel out. A delete entry here would name a row that was not
         // in the loaded packet.
         f.Write(Carnival(), true);
         f.cds.Delete();
     },
     {},
     {"Natal", "Ano novo"}},
    {"TwoEditsOfARowAreOneModifyFromTheOriginal",
     [](TFeriOper& f) {
         // The old values stay those loaded: Natal to A to B is logged as Natal to B, not as two
         // steps or as A to B.
         f.Write(Described(Christmas(), "A"), false);
         f.Write(Described(Christmas(), "B"), false);
     },
     {Modify(Christmas(), Described(Christmas(), "B"))},
     {"B", "Ano novo"}},
    {"DeleteOfAModifiedRowDeletesTheOriginal",
     [](TFeriOper& f) {
         // The delete carries the loaded values, not the intermediate "A", and takes the place of
         // the modify.
         f.Write(Described(Christmas(), "A"), false);
         f.cds.Delete();
     },
     {Delete(Christmas())},
     {"Ano novo"}},
    {"EntriesKeepTheOrderTheyWereLogged",
     [](TFeriOper& f) {
         // Last goes to Ano novo. Once it is deleted Natal is current, so Carnaval is inserted
         // before it, while the log keeps the delete ahead of the insert.
         f.cds.Last();
         f.cds.Delete();
         f.Write(Carnival(), true);
     },
     {Delete(NewYear()), Insert(Carnival())},
     {"Carnaval", "Natal"}},
};

class ChangeLog : public ::testing::TestWithParam<TLogCase> {
protected:
    // googletest builds a new fixture for each test and case, so every run starts from these two
    // rows with an empty log and the cursor on Natal.
    void SetUp() override { f.Load({Christmas(), NewYear()}); }
    TFeriOper f;
};

TEST_P(ChangeLog, DeltaHoldsOneEntryPerChangedRowAndCancelRestoresTheLoadedRows) {
    const TLogCase& c = GetParam();
    c.changes(f);
    EXPECT_EQ(Compact(f.cds.Delta()["changes"]), Compact(c.delta));
    EXPECT_EQ(f.cds.ChangeCount(), c.delta.size());
    EXPECT_EQ(f.Descriptions(), c.rows);

    // Attached after the changes, so the transcript holds what CancelUpdates announces and nothing
    // earlier.
    TDataSetTester tester(f.cds);
    f.cds.CancelUpdates();
    EXPECT_EQ(f.cds.ChangeCount(), 0);
    EXPECT_EQ(f.Descriptions(), QStringList({"Natal", "Ano novo"}));
    // One refresh covers the whole undo, however many entries were logged; with an empty log there
    // is none.
    EXPECT_EQ(tester.Transcript(), c.delta.isEmpty() ? QStringList() : QStringList{"refresh"});
    EXPECT_EQ(tester.InSync(), QStringList());
}

TEST_P(ChangeLog, MergeKeepsTheRowsAndEmptiesTheLog) {
    const TLogCase& c = GetParam();
    c.changes(f);
    f.cds.MergeChangeLog();
    EXPECT_EQ(f.cds.ChangeCount(), 0);
    EXPECT_EQ(Compact(f.cds.Delta()["changes"]), "[]");
    // After the merge there is nothing left to undo, so a cancel must leave the changed rows
    // alone.
    f.cds.CancelUpdates();
    EXPECT_EQ(f.Descriptions(), c.rows);
}

TEST_P(ChangeLog, AfterAMergeCancelReturnsToTheMergedRows) {
    GetParam().changes(f);
    f.cds.MergeChangeLog();
    const QStringList merged = f.Descriptions();
    // Each case leaves at least one row, so there is something to delete. The cancel must bring it
    // back from the merged rows, not from those first loaded.
    f.cds.First();
    f.cds.Delete();
    f.cds.CancelUpdates();
    EXPECT_EQ(f.Descriptions(), merged);
}

INSTANTIATE_TEST_SUITE_P(Table, ChangeLog, ::testing::ValuesIn(kLogCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClientDataSet, DeltaCarriesTheFieldListOfTheDataset) {
    TFeriOper f;
    // A load without rows still opens the dataset, which Write needs in order to insert.
    f.Load({});
    f.Write(Christmas(), true);
    const QJsonObject delta = f.cds.Delta();
    EXPECT_EQ(QJsonDocument(delta["fields"].toArray()).toJson(QJsonDocument::Compact),
              QJsonDocument(FeriOperPacket({})["fields"].toArray()).toJson(QJsonDocument::Compact));
}

TEST(ClientDataSet, AfterAMergeEachPostLogsOnlyItsOwnChange) {
    TFeriOper f;
    f.Load({Christmas()});
    // Runs inside Post, after the change is logged, which is what lets the handler see it and
    // merge it.
    f.cds.AfterPost = [&f](TDataSet*) {
        // What the save of the calendar screen does: send the delta, then merge.
        EXPECT_EQ(f.cds.ChangeCount(), 1);
        f.cds.MergeChangeLog();
    };
    f.Write(NewYear(), true);
    f.Write(Described(NewYear(), "Confraternização"), false);
    EXPECT_EQ(f.cds.ChangeCount(), 0);
    // Without the handler the third change stays in the log. Had the earlier merges left anything
    // behind, the delta would hold more than Carnaval.
    f.cds.AfterPost = nullptr;
    f.Write(Carnival(), true);
    EXPECT_EQ(Compact(f.cds.Delta()["changes"]), Compact(QJsonArray{Insert(Carnival())}));
}

TEST(ClientDataSet, CancelUpdatesUndoesAPendingEditAndTheLog) {
    TFeriOper f;
    f.Load({Christmas(), NewYear()});
    // Leaves two things to undo: a logged delete of Natal, and an unposted edit of Ano novo, which
    // is current after it.
    f.cds.Delete();
    f.cds.Edit();
    f.description.SetAsString("em edição");
    TDataSetTester tester(f.cds);
    f.cds.CancelUpdates();
    EXPECT_EQ(f.cds.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(f.Descriptions(), QStringList({"Natal", "Ano novo"}));
    // The first two announcements come from dropping the edit, as a plain Cancel gives them; the
    // last refresh comes from restoring the rows.
    EXPECT_EQ(tester.Transcript(), QStringList({"state dsBrowse", "refresh", "refresh"}));
}

TEST(ClientDataSet, LoadingReplacesRowsAndLogAnnouncedAsCloseThenOpen) {
    TFeriOper f;
    f.Load({Christmas()});
    f.Write(NewYear(), true);
    TDataSetTester tester(f.cds);
    f.Load({Carnival()});
    // Loaded rows are the new starting point, so the pending insert of Ano novo is gone and cannot
    // be cancelled or sent any more.
    EXPECT_EQ(f.cds.ChangeCount(), 0);
    EXPECT_EQ(f.Descriptions(), QStringList{"Carnaval"});
    EXPECT_EQ(tester.Transcript(), QStringList({"state dsInactive", "state dsBrowse"}));
    EXPECT_EQ(tester.InSync(), QStringList());
}

TEST(ClientDataSet, LoadingAClosedDatasetOpensIt) {
    TFeriOper f;
    TDataSetTester tester(f.cds);
    f.Load({Christmas()});
    EXPECT_EQ(f.cds.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(f.description.AsString(), "Natal");
    // There was nothing to close, so just the opening is announced, unlike a load over open data.
    EXPECT_EQ(tester.Transcript(), QStringList{"state dsBrowse"});
}

TEST(ClientDataSet, PacketColumnsAreMatchedToFieldsByName) {
    TFeriOper f;
    // EXTRA has no field in the dataset and is ignored. The date is in the second column and found
    // by its name. The code has no column here, so its field reads as null.
    const QJsonObject packet{
        {"fields", QJsonArray{QJsonObject{{"name", "EXTRA"}, {"type", "string"}, {"size", 5}},
                              QJsonObject{{"name", "DTFERIOPER"}, {"type", "datetime"}}}},
        {"rows", QJsonArray{QJsonArray{"x", Christmas().date}, QJsonArray{"y", QJsonValue()}}}};
    f.cds.SetData(packet);
    EXPECT_EQ(f.cds.RecordCount(), 2);
    EXPECT_EQ(f.date.AsString(), "25/12/2025");
    EXPECT_TRUE(f.code.IsNull());
    f.cds.Next();
    // A JSON null becomes a null field, whose text is empty rather than a zero date.
    EXPECT_TRUE(f.date.IsNull());
    EXPECT_EQ(f.date.AsString(), "");
}

TEST(ClientDataSet, AMalformedPacketRaisesAndKeepsTheRows) {
    TFeriOper f;
    f.Load({Christmas()});
    QJsonObject bad = FeriOperPacket({NewYear()});
    // The first packet has a good field list but a text where a number belongs; the second has no
    // field list at all.
    bad["rows"] = QJsonArray{QJsonArray{"000000000001", "not a number", "x"}};
    EXPECT_THROW(f.cds.SetData(bad), EDatabaseError);
    EXPECT_THROW(f.cds.SetData(QJsonObject{{"rows", QJsonArray{}}}), EDatabaseError);
    // The old rows must survive, so a packet has to be checked in full before anything is dropped.
    // Closing first would leave the screen empty after a bad packet.
    EXPECT_EQ(f.Descriptions(), QStringList{"Natal"});
    EXPECT_EQ(f.cds.State(), TDataSetState::dsBrowse);
}

TEST(ClientDataSet, DataGivesTheRowsAsTheyAreNow) {
    TFeriOper f;
    f.Load({Christmas(), NewYear()});
    f.Write(Carnival(), true);
    // Unlike Delta, this holds unchanged rows too, with the unmerged insert in its place at the
    // top.
    EXPECT_EQ(QJsonDocument(f.cds.Data()).toJson(QJsonDocument::Compact),
              QJsonDocument(FeriOperPacket({Carnival(), Christmas(), NewYear()}))
                  .toJson(QJsonDocument::Compact));
}

TEST(ClientDataSet, ClosingDropsRowsAndLog) {
    TFeriOper f;
    f.Load({Christmas()});
    // Puts an entry in the log, so that the count of 0 after Close means something.
    f.cds.Delete();
    f.cds.Close();
    EXPECT_EQ(f.cds.ChangeCount(), 0);
    f.cds.Open();
    // Reopening brings nothing back: Close discards the rows instead of hiding them, and they must
    // be loaded again.
    EXPECT_TRUE(f.cds.IsEmpty());
}

}  // namespace
