// Every setter announces a real change to the view once, and nothing when the value stays.
#include <vector>

#include "ControlsFixture.h"
#include "controls/Bevel.h"
#include "controls/ButtonFlat.h"
#include "controls/ControlTypes.h"
#include "controls/DateEditPlus.h"
#include "controls/Edit.h"
#include "controls/Label.h"
#include "controls/MainMenu.h"
#include "controls/MenuItem.h"
#include "controls/NCalendar.h"
#include "controls/Panel.h"
#include "controls/ProgressBar.h"
#include "controls/RadioButton.h"
#include "controls/TabSheet.h"
#include "core/ViewSink.h"

namespace {

using Announcement = std::pair<QString, TProp>;

// Keeps the control changes in arrival order and ignores form, destruction and cursor
// notifications, so an empty list means that no control property was announced, whatever else
// reached the view.
class TRecordingView : public TViewSink {
public:
    void ControlChanged(TControl& control, TProp prop) override {
        seen.emplace_back(control.Name(), prop);
    }
    void FormShown(TForm&) override {}
    void FormHidden(TForm&) override {}
    void FormActivated(TForm&) override {}
    void ComponentDestroyed(TComponent&) override {}
    void CursorChanged(int) override {}
    // Hands over what was recorded and leaves the list empty, so a later call covers only the
    // announcements made in between.
    std::vector<Announcement> Take() { return std::exchange(seen, {}); }
    std::vector<Announcement> seen;
};

// The setter runs twice on the same form, so it has to end in the same state both times. The
// expected pair may name another control than the one set: showing a tab is announced by its page
// control.
struct SetterRow {
    std::string name;
    std::function<void(TControlsForm&)> set;
    Announcement expected;
};

class AnnouncementTest : public ControlsTableTest<SetterRow> {
protected:
    // Registration lasts exactly as long as the view member: the destructor body clears it before
    // the member and the base fixture are destroyed, so their teardown cannot reach a dead view.
    AnnouncementTest() { Application().SetView(&view); }
    ~AnnouncementTest() override { Application().SetView(nullptr); }
    TRecordingView view;
};

TEST_P(AnnouncementTest, AnnouncesARealChangeOnly) {
    const SetterRow& row = GetParam();
    Do([&] { row.set(*form); });
    const std::vector<Announcement> first = view.Take();
    // Searching instead of comparing the whole list allows for side announcements: the
    // EditSelection row sets the text first, which announces Text before the Content it looks for.
    EXPECT_NE(std::find(first.begin(), first.end(), row.expected), first.end());
    // The repeat must be silent as a whole. For EditSelection this also requires that setting the
    // same text keeps the selection start at 2, or the second SetSelStart would be a real change.
    Do([&] { row.set(*form); });
    EXPECT_TRUE(view.Take().empty()) << "the same value again";
}

// Postpones the lookup by name until the test runs, since the table is built before a form exists.
// The name is kept as a bare pointer, so pass a string literal. T is given explicitly because it
// cannot be deduced from a generic lambda.
template <class T>
std::function<void(TControlsForm&)> On(const char* name, std::function<void(T&)> set) {
    return [name, set](TControlsForm& f) { set(f.Get<T>(name)); };
}

// A row works only if its value differs from the one the form starts with; otherwise the first run
// announces nothing and the search fails.
INSTANTIATE_TEST_SUITE_P(
    Setters, AnnouncementTest,
    ::testing::Values(
        SetterRow{"CalendarDay",
                  On<TNCalendar>("dbc1", [](auto& c) { c.SetDay(5); }),
                  {"dbc1", TProp::Value}},
        SetterRow{"CalendarHollidayColor",
                  On<TNCalendar>("dbc1", [](auto& c) { c.SetHollidayColor(clRed); }),
                  {"dbc1", TProp::Content}},
        SetterRow{"CalendarShowCurrentDay",
                  On<TNCalendar>("dbc1", [](auto& c) { c.SetShowCurrentDay(true); }),
                  {"dbc1", TProp::Content}},
        SetterRow{"ProgressPosition",
                  On<TProgressBar>("pgbProgresso", [](auto& b) { b.SetPosition(40); }),
                  {"pgbProgresso", TProp::Value}},
        SetterRow{"RadioChecked",
                  On<TRadioButton>("rbtExcluir", [](auto& r) { r.SetChecked(true); }),
                  {"rbtExcluir", TProp::Checked}},
        SetterRow{"LabelTransparent",
                  On<TLabel>("lblTexto", [](auto& l) { l.SetTransparent(false); }),
                  {"lblTexto", TProp::Color}},
        SetterRow{"BevelShape",
                  On<TBevel>("bvlOperacao", [](auto& b) { b.SetShape(TBevelShape::bsTopLine); }),
                  {"bvlOperacao", TProp::Content}},
        SetterRow{"PanelBevel",
                  On<TPanel>("panEdits", [](auto& p) { p.SetBevelOuter(TPanelBevel::bvRaised); }),
                  {"panEdits", TProp::Content}},
        SetterRow{"ButtonGlyph",
                  On<TButtonFlat>("sbtIncluir", [](auto& b) { b.SetGlyph("x"); }),
                  {"sbtIncluir", TProp::Content}},
        SetterRow{"EditText",
                  On<TEdit>("edtTexto", [](auto& e) { e.SetText("abc"); }),
                  {"edtTexto", TProp::Text}},
        SetterRow{"EditSelection",
                  On<TEdit>("edtTexto",
                            [](auto& e) {
                                // The text goes in first so that position 2 lies inside its three
                                // characters.
                                e.SetText("abc");
                                e.SetSelStart(2);
                            }),
                  {"edtTexto", TProp::Content}},
        SetterRow{"DateEditValidColour",
                  On<TDateEditPlus>("depData", [](auto& d) { d.SetText("01/02/2021"); }),
                  {"depData", TProp::Font}},
        SetterRow{"TabVisibleRedrawsTheTabStrip",
                  On<TTabSheet>("tshFormulario", [](auto& t) { t.SetTabVisible(true); }),
                  {"pgcPadrao", TProp::Content}}),
    RowName());

// Menu items are observed through the menu's own handler, not through the recording view. Three
// calls give two entries, because disabling a disabled item reports nothing.
TEST_F(ControlsTest, MenuItemChangesReachTheViewThroughTheMenu) {
    std::vector<std::pair<QString, TProp>> seen;
    Get<TMainMenu>("mnuMenu").OnItemChanged = [&](TMenuItem& item, TProp prop) {
        seen.emplace_back(item.Name(), prop);
    };
    auto& item = Get<TMenuItem>("mnuIncluir");
    Do([&] { item.SetEnabled(false); });
    Do([&] { item.SetEnabled(false); });
    Do([&] { item.SetCaption("Incluir &dia"); });
    EXPECT_EQ(seen, (std::vector<std::pair<QString, TProp>>{{"mnuIncluir", TProp::Enabled},
                                                            {"mnuIncluir", TProp::Text}}));
}

// A calendar whose marks change, as TDBCalendar's do: it answers through the virtual and
// announces its marks.
class TMarkedCalendar : public TNCalendar {
    KOV_CLASS(TMarkedCalendar)
public:
    using TNCalendar::TNCalendar;
    // Days start at 1, so the initial 0 matches none and a new calendar has no mark.
    bool IsMarked(int day) const override { return day == marked_; }
    void Mark(int day) {
        // The day is stored before the announcement, so a view that asks IsMarked in response gets
        // the new answer. The day is not compared with the old one: marking it again announces
        // again.
        marked_ = day;
        MarksChanged();
    }

private:
    int marked_ = 0;
};

TEST(MarkedCalendar, AnswersThroughTheVirtualAndAnnouncesItsMarks) {
    TRecordingView view;
    Application().SetView(&view);
    {
        // The inner block destroys the calendar while the view is still registered and alive; the
        // registration is cleared only afterwards.
        TMarkedCalendar calendar(nullptr);
        calendar.SetName("dbcMarcado");
        const TNCalendar& base = calendar;
        // Drops whatever creating and naming the calendar announced, so the final comparison can
        // demand exactly one entry.
        view.Take();
        calendar.Mark(25);
        EXPECT_TRUE(base.IsMarked(25));
        EXPECT_FALSE(base.IsMarked(24));
        EXPECT_EQ(view.Take(), (std::vector<Announcement>{{"dbcMarcado", TProp::Content}}));
    }
    Application().SetView(nullptr);
}

}  // namespace
