// The widgets show what the layer holds, after changes made in the layer.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <functional>

#include "ViewFixture.h"

namespace {

// A change gets only the form, so it cannot touch a widget directly. The check also gets the
// fixture, which finds the widget that belongs to a control.
struct RenderCase {
    const char* name;
    std::function<void(TQtTestForm&)> change;
    // What the widgets must show afterwards.
    std::function<void(TQtTestForm&, ViewFixture&)> check;
};

// Names the row in a failure instead of dumping its bytes.
void PrintTo(const RenderCase& c, std::ostream* os) {
    *os << c.name;
}

// ViewFixture is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class RenderTest : public ViewFixture, public ::testing::WithParamInterface<RenderCase> {};

QColor Rgb(int r, int g, int b) {
    return QColor(r, g, b);
}

const RenderCase kRenderCases[] = {
    {"EditText", [](TQtTestForm& f) { f.edtNome->SetText(QStringLiteral("José da Silva")); },
     [](TQtTestForm& f, ViewFixture& v) {
         EXPECT_EQ(v.LineOf(*f.edtNome).text(), "José da Silva");
     }},
    {"LabelCaptionWithoutAccelerator",
     [](TQtTestForm& f) { f.lblNome->SetCaption(QStringLiteral("&Código && nome:")); },
     [](TQtTestForm& f, ViewFixture& v) {
         // A single "&" marks the accelerator and is dropped, while "&&" stands for one real "&".
         // The cast gives null for a widget of another class, and the assertion then stops the
         // check before the pointer is used.
         auto* label = qobject_cast<QLabel*>(&v.WidgetOf(*f.lblNome));
         ASSERT_NE(label, nullptr);
         EXPECT_EQ(label->text(), "Código & nome:");
     }},
    {"Disabled", [](TQtTestForm& f) { f.edtCodigo->SetEnabled(false); },
     [](TQtTestForm& f, ViewFixture& v) {
         EXPECT_FALSE(v.WidgetOf(*f.edtCodigo).isEnabled());
         // The second edit shows that disabling one control does not spread to another.
         EXPECT_TRUE(v.WidgetOf(*f.edtNome).isEnabled());
     }},
    {"DisabledContainerDisablesItsControls", [](TQtTestForm& f) { f.panTopo->SetEnabled(false); },
     [](TQtTestForm& f, ViewFixture& v) { EXPECT_FALSE(v.WidgetOf(*f.edtNome).isEnabled()); }},
    {"PlainColour", [](TQtTestForm& f) { f.edtNome->SetColor(clRed); },
     [](TQtTestForm& f, ViewFixture& v) {
         // A line edit paints its background with the Base role, a plain container with Window, so
         // the colour checks ask for different roles.
         EXPECT_EQ(v.LineOf(*f.edtNome).palette().color(QPalette::Base), Rgb(255, 0, 0));
     }},
    {"SystemColourFromThePalette", [](TQtTestForm& f) { f.panTopo->SetColor(clWindow); },
     [](TQtTestForm& f, ViewFixture& v) {
         // clWindow is the background of text fields, which Qt calls Base, not Window. Comparing
         // with the application's palette keeps the test independent of the desktop's colours.
         EXPECT_EQ(v.WidgetOf(*f.panTopo).palette().color(QPalette::Window),
                   QApplication::palette().color(QPalette::Base));
     }},
    {"FontColourAndBold",
     [](TQtTestForm& f) {
         f.edtNome->Font().SetColor(clBlue);
         f.edtNome->Font().SetBold(true);
     },
     [](TQtTestForm& f, ViewFixture& v) {
         const QLineEdit& line = v.LineOf(*f.edtNome);
         // The text of a line edit is painted with the Text role, so the font's colour has to
         // arrive in the palette, while bold arrives in the font.
         EXPECT_EQ(line.palette().color(QPalette::Text), Rgb(0, 0, 255));
         EXPECT_TRUE(line.font().bold());
     }},
    {"Hidden", [](TQtTestForm& f) { f.sbtGravar->SetVisible(false); },
     [](TQtTestForm& f, ViewFixture& v) { EXPECT_TRUE(v.WidgetOf(*f.sbtGravar).isHidden()); }},
    {"HintAsToolTip", [](TQtTestForm& f) { f.sbtGravar->SetHint(QStringLiteral("Salvar o dia")); },
     [](TQtTestForm& f, ViewFixture& v) {
         EXPECT_EQ(v.WidgetOf(*f.sbtGravar).toolTip(), "Salvar o dia");
     }},
    {"DesignBounds", [](TQtTestForm& f) { f.sbtGravar->SetBounds(100, 50, 40, 30); },
     [](TQtTestForm& f, ViewFixture& v) {
         EXPECT_EQ(v.WidgetOf(*f.sbtGravar).geometry(), QRect(100, 50, 40, 30));
     }},
    {"MenuItemFollowsTheLayer",
     [](TQtTestForm& f) {
         f.mnuGravar->SetEnabled(false);
         f.mnuGravar->SetCaption(QStringLiteral("&Salvar"));
     },
     [](TQtTestForm& f, ViewFixture& v) {
         // A menu item is shown by an action, not by a widget of its own, hence the separate
         // lookup.
         QAction* action = v.view.ActionOf(*f.mnuGravar);
         ASSERT_NE(action, nullptr);
         EXPECT_FALSE(action->isEnabled());
         // Qt shows what follows the tab as the shortcut. A new caption must keep that part, and
         // the "&" stays because the menu itself interprets it.
         EXPECT_EQ(action->text(), "&Salvar\tCtrl+G");
     }},
    {"AlignedToTheTopTakesTheClientWidth", [](TQtTestForm&) {},
     [](TQtTestForm& f, ViewFixture& v) {
         // This row changes nothing, so it checks the layout as first shown: at 0,0, 412 wide and
         // 40 high.
         EXPECT_EQ(v.WidgetOf(*f.panTopo).geometry(), QRect(0, 0, 412, 40));
     }},
};

TEST_P(RenderTest, WidgetShowsTheLayer) {
    // No events are processed between the two calls, so the view has to bring a change to its
    // widgets at once, not from a queued update.
    GetParam().change(*form);
    GetParam().check(*form, *this);
}

INSTANTIATE_TEST_SUITE_P(Changes, RenderTest, ::testing::ValuesIn(kRenderCases),
                         [](const ::testing::TestParamInfo<RenderCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
