// The data-aware calendar and text: what they show while bound, unbound, closed, suspended,
// editing; and that showing never changes the dataset.
#include <gtest/gtest.h>

#include <functional>

#include "DataSetTester.h"
#include "DataTestSupport.h"
#include "core/Application.h"
#include "core/Control.h"
#include "core/ViewSink.h"
#include "data/ClientDataSet.h"
#include "data/DBCalendar.h"
#include "data/DBText.h"
#include "data/DataSource.h"
#include "data/DateTimeField.h"
#include "data/StringField.h"

namespace {

class DataAware : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the source is connected here. Calendar and text stay unbound until a test binds the
        // one it needs.
        source.SetDataSet(&f.cds);
        calendar.SetYear(2026);
        calendar.SetMonth(1);
        // Four rows, dated 25/12/2025, 1/1/2026, 20/1/2026 and 5/1/2027. With the calendar on
        // January 2026, only days 1 and 20 fall in the shown month.
        f.Load({Christmas(),
                NewYear(),
                {kOperator, EncodeDate(2026, 1, 20), "Vinte"},
                {kOperator, EncodeDate(2027, 1, 5), "Outro ano"}});
    }
    void Bind() {
        calendar.SetDataSource(&source);
        calendar.SetDataField("DTFERIOPER");
    }
    std::vector<int> Marked() const {
        std::vector<int> days;
        // Goes one past each end, to 0 and 32, so a mark outside any month would show up in the
        // list.
        for (int day = 0; day <= 32; ++day)
            if (calendar.IsMarked(day)) days.push_back(day);
        return days;
    }

    // Must stay the first member: the others are made with f.owner, and members are initialised in
    // the order they are declared.
    TFeriOper f;
    TDataSource& source = Make<TDataSource>(f.owner, "dtsPadrao");
    TDBCalendar& calendar = Make<TDBCalendar>(f.owner, "dbc1");
    TDBText& text = Make<TDBText>(f.owner, "dbtNome");
};

using Days = std::vector<int>;

// setup runs after Bind, so a row starts from January 2026 with 1 and 20 marked and states only
// what it changes.
struct TMarkCase {
    const char* name;
    std::function<void(DataAware&, TFeriOper&, TDBCalendar&)> setup;
    Days marked;
};
// Table rows print as their name, in failures and in the test names CTest lists.
void PrintTo(const TMarkCase& row, std::ostream* os) {
    *os << row.name;
}

const TMarkCase kMarkCases[] = {
    {"BoundMarksTheDaysOfItsMonthAndYear", [](DataAware&, TFeriOper&, TDBCalendar&) {}, {1, 20}},
    {"NoDataField", [](DataAware&, TFeriOper&, TDBCalendar& c) { c.SetDataField(""); }, {}},
    {"UnknownField", [](DataAware&, TFeriOper&, TDBCalendar& c) { c.SetDataField("NADA"); }, {}},
    {"NoDataSource", [](DataAware&, TFeriOper&, TDBCalendar& c) { c.SetDataSource(nullptr); }, {}},
    {"DataSourceWithoutDataset",
     [](DataAware&, TFeriOper&, TDBCalendar& c) { c.DataSource()->SetDataSet(nullptr); },
     {}},
    {"Closed", [](DataAware&, TFeriOper& f, TDBCalendar&) { f.cds.Close(); }, {}},
    {"OtherMonth", [](DataAware&, TFeriOper&, TDBCalendar& c) { c.SetMonth(12); }, {}},
    {"OtherYearSameMonth", [](DataAware&, TFeriOper&, TDBCalendar& c) { c.SetYear(2027); }, {5}},
    {"PreviousYear",
     [](DataAware&, TFeriOper&, TDBCalendar& c) {
         // Element 1 is the year: January 2026 becomes January 2025, and SetMonth then reaches
         // December 2025, the month of the Christmas row.
         c.SetDateElement(1, 2025);
         c.SetMonth(12);
     },
     {25}},
    {"RowBeingInserted",
     [](DataAware&, TFeriOper& f, TDBCalendar&) {
         f.cds.Insert();
         // Not posted yet, but the pending row counts beside the stored ones, so 9 joins 1 and 20.
         f.date.SetAsDateTime(EncodeDate(2026, 1, 9));
     },
     {1, 9, 20}},
    {"RowBeingEditedWithItsNewDate",
     [](DataAware&, TFeriOper& f, TDBCalendar&) {
         f.cds.Locate("DSFERIOPER", QVariant("Vinte"));
         f.cds.Edit();
         // The edited row counts once, with its new date: 21 takes the place of 20 before any
         // Post. The text is read day first.
         f.date.SetAsString("21/01/2026");
     },
     {1, 21}},
    {"InsertCancelled",
     [](DataAware&, TFeriOper& f, TDBCalendar&) {
         f.cds.Insert();
         f.date.SetAsDateTime(EncodeDate(2026, 1, 9));
         f.cds.Cancel();
     },
     {1, 20}},
    {"TimeOfDayIgnored",
     [](DataAware&, TFeriOper& f, TDBCalendar&) {
         f.cds.Insert();
         // A quarter of a day is 06:00 on the 30th, and the mark goes by the date alone.
         f.date.SetAsDateTime(EncodeDate(2026, 1, 30) + 0.25);
     },
     {1, 20, 30}},
    {"SuspendedThenBound",
     [](DataAware&, TFeriOper& f, TDBCalendar& c) {
         // Bind has already run, so the field is taken off first. Binding again while the display
         // is suspended marks nothing until it is resumed.
         c.SetDataField("");
         f.cds.DisableControls();
         c.SetDataField("DTFERIOPER");
     },
     {}},
    {"SuspendedBoundAndResumed",
     [](DataAware&, TFeriOper& f, TDBCalendar& c) {
         c.SetDataField("");
         f.cds.DisableControls();
         c.SetDataField("DTFERIOPER");
         // Resuming fills in what the suspended binding could not show; without this call the
         // result is the empty list of the row above.
         f.cds.EnableControls();
     },
     {1, 20}},
    {"SuspendedKeepsShowingNothingNew",
     [](DataAware&, TFeriOper& f, TDBCalendar&) {
         f.cds.DisableControls();
         // The rows of January are replaced, but the suspended calendar goes on showing the marks
         // it had.
         f.Load({Carnival()});
     },
     {1, 20}},
    {"ResumedShowsTheNewRows",
     [](DataAware&, TFeriOper& f, TDBCalendar& c) {
         // Carnival falls on 17 February, so the month is changed first; in January the new rows
         // would mark nothing.
         c.SetMonth(2);
         f.cds.DisableControls();
         f.Load({Carnival()});
         f.cds.EnableControls();
     },
     {17}},
    {"ReloadedWithoutRows", [](DataAware&, TFeriOper& f, TDBCalendar&) { f.Load({}); }, {}},
    {"SuspendedShownMonthChangeMarksNothing",
     [](DataAware&, TFeriOper& f, TDBCalendar& c) {
         f.cds.DisableControls();
         c.SetDateElement(1, 2025);
         // Old marks are kept only for the month they belong to. 1 and 20 are days of January 2026
         // and would be wrong in December 2025, so none are shown.
         c.SetMonth(12);
     },
     {}},
    {"ResumedAfterAMonthChange",
     [](DataAware&, TFeriOper& f, TDBCalendar& c) {
         f.cds.DisableControls();
         c.SetDateElement(1, 2025);
         c.SetMonth(12);
         // The marks are worked out for the month shown now and not for the one shown when the
         // display was suspended, which gives 25.
         f.cds.EnableControls();
     },
     {25}},
    {"PostedRow",
     [](DataAware&, TFeriOper& f, TDBCalendar&) {
         f.cds.Insert();
         f.date.SetAsDateTime(EncodeDate(2026, 1, 9));
         f.cds.Post();
     },
     {1, 9, 20}},
    {"PostedEditMovesTheMark",
     [](DataAware&, TFeriOper& f, TDBCalendar&) {
         f.cds.Locate("DSFERIOPER", QVariant("Vinte"));
         f.cds.Edit();
         f.date.SetAsDateTime(EncodeDate(2026, 1, 21));
         f.cds.Post();
     },
     {1, 21}},
    {"DeletedRow",
     [](DataAware&, TFeriOper& f, TDBCalendar&) {
         f.cds.Locate("DSFERIOPER", QVariant("Vinte"));
         f.cds.Delete();
     },
     {1}},
    {"OneOfTwoRowsOfADayMovedAway",
     [](DataAware&, TFeriOper& f, TDBCalendar&) {
         f.cds.Insert();
         // Noon on the 20th, so two rows now share that day. When "Vinte" moves to the 22nd, the
         // 20th must stay marked for the other row.
         f.date.SetAsDateTime(EncodeDate(2026, 1, 20) + 0.5);
         f.cds.Post();
         f.cds.Locate("DSFERIOPER", QVariant("Vinte"));
         f.cds.Edit();
         f.date.SetAsDateTime(EncodeDate(2026, 1, 22));
     },
     {1, 20, 22}},
    {"OneOfTwoRowsOfADayDeleted",
     [](DataAware&, TFeriOper& f, TDBCalendar&) {
         f.cds.Insert();
         f.date.SetAsDateTime(EncodeDate(2026, 1, 20));
         f.cds.Post();
         f.cds.Locate("DSFERIOPER", QVariant("Vinte"));
         // One of the two rows on the 20th goes and the mark stays: a mark stands for at least one
         // row, not for a particular one.
         f.cds.Delete();
     },
     {1, 20}},
    {"ChangesUndone",
     [](DataAware&, TFeriOper& f, TDBCalendar&) {
         f.cds.Insert();
         f.date.SetAsDateTime(EncodeDate(2026, 1, 9));
         f.cds.Post();
         f.cds.Locate("DSFERIOPER", QVariant("Vinte"));
         f.cds.Delete();
         // Takes back both posted changes, so 9 disappears and the deleted 20 returns.
         f.cds.CancelUpdates();
     },
     {1, 20}},
};

class CalendarMarks : public DataAware, public ::testing::WithParamInterface<TMarkCase> {};

TEST_P(CalendarMarks, MarkTheBoundDatesOfTheShownMonth) {
    Bind();
    GetParam().setup(*this, f, calendar);
    EXPECT_EQ(Marked(), GetParam().marked);
}

INSTANTIATE_TEST_SUITE_P(Table, CalendarMarks, ::testing::ValuesIn(kMarkCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataAware, TheCalendarNeverMovesTheCursorOrChangesARow) {
    f.cds.Last();
    f.cds.Edit();
    f.description.SetAsString("em edição");
    // Attached after the cursor move and the edit, so its transcript holds only what the calendar
    // calls below would cause.
    TDataSetTester tester(f.cds);
    Bind();
    calendar.SetDay(20);
    calendar.SetMonth(12);
    calendar.SetYear(2025);
    calendar.SetCalendarDate(NewYear().date);
    calendar.SetDataField("");
    calendar.SetDataField("DTFERIOPER");
    EXPECT_EQ(f.cds.State(), TDataSetState::dsEdit);
    // Last went to the fourth of four rows, and the calendar, which reads all the rows for its
    // marks, must leave the cursor there.
    EXPECT_EQ(f.cds.RecNo(), 4);
    EXPECT_EQ(f.description.AsString(), "em edição");
    // The edit is still open and unposted, so no change has been counted yet.
    EXPECT_EQ(f.cds.ChangeCount(), 0);
    EXPECT_EQ(tester.Transcript(), QStringList());
    EXPECT_EQ(calendar.CalendarDate(), NewYear().date);
}

// Counts the repaints of one control that the layer asks of its view.
class TRepaintCounter : public TViewSink {
public:
    // Installs itself as the application's view while it lives; the destructor withdraws it, so no
    // call reaches a dead object.
    explicit TRepaintCounter(const TControl& watched) : watched_(watched) {
        Application().SetView(this);
    }
    ~TRepaintCounter() override { Application().SetView(nullptr); }
    int Count() const { return count_; }

    void ControlChanged(TControl& control, TProp prop) override {
        // The control is matched by address and only Content counts, so changes to other controls
        // or other properties are ignored.
        if (&control == &watched_ && prop == TProp::Content) ++count_;
    }
    void FormShown(TForm&) override {}
    void FormHidden(TForm&) override {}
    void FormActivated(TForm&) override {}
    void ComponentDestroyed(TComponent&) override {}
    void CursorChanged(int) override {}

private:
    const TControl& watched_;
    int count_ = 0;
};

// Asked only when the marks change: a scroll or a state change that marks no other day repaints
// nothing, a suspended display nothing at all, and its resume once.
TEST_F(DataAware, TheCalendarRepaintsWhenItsMarksChangeAndNeverWhileSuspended) {
    Bind();
    // Made after Bind, so the repaint for the first marks is not counted.
    TRepaintCounter repaints(calendar);
    f.cds.Next();
    f.cds.Edit();
    f.cds.Cancel();
    // Scrolling, editing and cancelling leave the marked days at 1 and 20, so nothing was asked
    // for.
    EXPECT_EQ(repaints.Count(), 0);
    f.cds.Insert();
    f.date.SetAsDateTime(EncodeDate(2026, 1, 9));
    // One repaint for the pair of calls: a new row without a date marks nothing, and only writing
    // the 9th changes the marks. Cancelling removes it again, which makes two.
    EXPECT_EQ(repaints.Count(), 1);
    f.cds.Cancel();
    EXPECT_EQ(repaints.Count(), 2);
    f.cds.DisableControls();
    f.Load({Carnival()});
    f.cds.Edit();
    calendar.SetDay(5);
    EXPECT_EQ(repaints.Count(), 2);
    EXPECT_EQ(Marked(), (Days{1, 20}));
    f.cds.EnableControls();
    EXPECT_EQ(repaints.Count(), 3);
    // Carnival is in February, so January ends up empty, and everything done while suspended is
    // settled by a single repaint.
    EXPECT_EQ(Marked(), Days{});
}

TEST_F(DataAware, TheCalendarDateDoesNotFollowTheCurrentRow) {
    Bind();
    // No row has this date, so a calendar that followed the cursor would move off it in the
    // scrolls below.
    calendar.SetCalendarDate(EncodeDate(2026, 1, 15));
    f.cds.First();
    f.cds.Next();
    EXPECT_EQ(calendar.CalendarDate(), EncodeDate(2026, 1, 15));
}

// setup starts with the text bound to DSFERIOPER and the cursor on the first row, which is why a
// row that does nothing shows "Natal".
struct TTextCase {
    const char* name;
    std::function<void(TFeriOper&, TDBText&)> setup;
    QString shown;
};
// Table rows print as their name, in failures and in the test names CTest lists.
void PrintTo(const TTextCase& row, std::ostream* os) {
    *os << row.name;
}

const TTextCase kTextCases[] = {
    {"CurrentRow", [](TFeriOper&, TDBText&) {}, "Natal"},
    {"FollowsScrolls", [](TFeriOper& f, TDBText&) { f.cds.Next(); }, "Ano novo"},
    {"FollowsLocate",
     [](TFeriOper& f, TDBText&) { f.cds.Locate("DTFERIOPER", QVariant("20/01/2026")); }, "Vinte"},
    {"FollowsFieldWrites",
     [](TFeriOper& f, TDBText&) {
         f.cds.Edit();
         f.description.SetAsString("digitando");
     },
     "digitando"},
    {"RowBeingInserted", [](TFeriOper& f, TDBText&) { f.cds.Insert(); }, ""},
    {"AfterCancel",
     [](TFeriOper& f, TDBText&) {
         f.cds.Edit();
         f.description.SetAsString("digitando");
         // The caption has followed the typed text, so cancelling must bring the stored one back
         // and not just end the edit.
         f.cds.Cancel();
     },
     "Natal"},
    {"OtherField", [](TFeriOper&, TDBText& t) { t.SetDataField("DTFERIOPER"); }, "25/12/2025"},
    {"NoDataField", [](TFeriOper&, TDBText& t) { t.SetDataField(""); }, ""},
    {"NoDataSource", [](TFeriOper&, TDBText& t) { t.SetDataSource(nullptr); }, ""},
    {"Closed", [](TFeriOper& f, TDBText&) { f.cds.Close(); }, ""},
    {"Reloaded", [](TFeriOper& f, TDBText&) { f.Load({Carnival()}); }, "Carnaval"},
    {"DeletedRow", [](TFeriOper& f, TDBText&) { f.cds.Delete(); }, "Ano novo"},
    {"ResumedAfterAMove",
     [](TFeriOper& f, TDBText&) {
         f.cds.DisableControls();
         // The move goes unseen while suspended; EnableControls then shows the row the cursor is
         // on now, the fourth.
         f.cds.Last();
         f.cds.EnableControls();
     },
     "Outro ano"},
};

class TextShown : public DataAware, public ::testing::WithParamInterface<TTextCase> {};

TEST_P(TextShown, IsTheCurrentRowsTextOfTheBoundField) {
    text.SetDataSource(&source);
    text.SetDataField("DSFERIOPER");
    GetParam().setup(f, text);
    EXPECT_EQ(text.Caption(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Table, TextShown, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataAware, TheTextKeepsWhatItShowedWhileSuspended) {
    text.SetDataSource(&source);
    text.SetDataField("DSFERIOPER");
    f.cds.DisableControls();
    // The cursor moves to the second row at once and only the caption lags behind, until the
    // display is resumed.
    f.cds.Next();
    EXPECT_EQ(text.Caption(), "Natal");
    f.cds.EnableControls();
    EXPECT_EQ(text.Caption(), "Ano novo");
}

}  // namespace
