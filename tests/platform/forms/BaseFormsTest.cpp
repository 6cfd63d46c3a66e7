// The base forms: inherited components, handler replacement by name, command pairs, help, close,
// the base confirm action, and the base dialog's cancel.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>

#include "QtPrinters.h"
#include "TestDialog.h"
#include "TestScreen.h"
#include "controls/ButtonFlat.h"
#include "controls/Edit.h"
#include "controls/GroupBox.h"
#include "controls/Label.h"
#include "controls/MenuItem.h"
#include "controls/Panel.h"
#include "core/Application.h"
#include "core/FormResource.h"
#include "data/ClientDataSet.h"
#include "data/DBText.h"
#include "data/Field.h"
#include "robot/Robot.h"

namespace {

// The buttons that have a menu item of the same name after "sbt".
const QStringList kPairedButtons{"sbtIncluir",  "sbtAlterar",   "sbtExcluir",  "sbtVerificar",
                                 "sbtCancelar", "sbtConfirmar", "sbtProcurar", "sbtOrdenar"};

// Compares addresses and never dereferences the argument, so it can be asked about a form that has
// already been freed.
bool Exists(const TComponent* component) {
    const auto& forms = Application().Components();
    return std::find(forms.begin(), forms.end(), component) != forms.end();
}

class BaseFormsTest : public ::testing::Test {
protected:
    // The application object is shared by the tests, so forms a test left behind are freed here.
    // The robot's failures are read after that, which lets one recorded while the forms go down
    // still fail the test.
    void TearDown() override {
        Application().FreeAllForms();
        EXPECT_TRUE(robot.Failures().isEmpty()) << robot.Failures().join("; ").toStdString();
    }
    // By the time this returns, the form's FormCreate has run. A second call overwrites the
    // fixture's pointer, so a test that still needs the earlier address has to copy it first.
    TTestScreen& CreateScreen() {
        Application().CreateForm(screen);
        return *screen;
    }
    // Looks the button up by component name and dereferences the result at once, so CreateScreen
    // must have run before.
    TButtonFlat& Button(const QString& name) { return *FindAs<TButtonFlat>(*screen, name); }
    TMenuItem& Item(const QString& name) { return *FindAs<TMenuItem>(*screen, name); }

    TRobot robot;
    TTestScreen* screen = nullptr;
};

TEST_F(BaseFormsTest, ADerivedFormCreateReplacesTheBaseOneAndCallsIt) {
    CreateScreen();
    // The resource disabled sbtIncluir only; the base handler brought its menu item in line.
    EXPECT_EQ(screen->transcript,
              QStringList({"before base: mnuIncluir on", "after base: mnuIncluir off"}));
}

TEST_F(BaseFormsTest, TheScreenInheritsTheBaseComponentsAndSettings) {
    CreateScreen();
    EXPECT_EQ(screen->Caption(), "Tela de teste");
    EXPECT_TRUE(screen->KeyPreview());
    EXPECT_EQ(screen->lblCodTela->Caption(), "TST0001");
    EXPECT_EQ(screen->lblCodTela->Parent(), screen->panMenu);
    EXPECT_EQ(screen->panMenu->Height(), 28);
    EXPECT_EQ(screen->dbtNome->DataSource(), screen->dtsPadrao);
    EXPECT_EQ(screen->mnuIncluir->Parent(), screen->mnuManutencao);
    EXPECT_EQ(screen->mnuSair->Parent(), screen->mnuOperacao);
    // The command bar, left to right, 25 pixels apart.
    const QStringList bar{"sbtConfirmar", "sbtCancelar",  "sbtIncluir",  "sbtAlterar",
                          "sbtExcluir",   "sbtVerificar", "sbtProcurar", "sbtOrdenar",
                          "sbtImprimir",  "sbtAjuda",     "sbtFechar"};
    // Positions follow from the index: sbtConfirmar at 4, sbtCancelar at 29, and so on to
    // sbtFechar, the eleventh, at 254. Inserting a button in the resource shifts the ones after it
    // and needs the list changed too.
    for (int i = 0; i < bar.size(); ++i) {
        const TButtonFlat& button = Button(bar[i]);
        EXPECT_EQ(button.Parent(), screen->panMenu) << bar[i];
        EXPECT_EQ(button.Left(), 4 + 25 * i) << bar[i];
    }
}

// Reads the resource itself and creates no form, so it checks the stored bindings and not what a
// derived class registered over them.
TEST_F(BaseFormsTest, EachMenuItemIsBoundToTheHandlerOfItsButton) {
    const QJsonArray nodes = ReadFormResource("TfrmPadraoSimples")["components"].toArray();
    std::map<QString, QString> clicks;
    // Held in a std::function so that the lambda can call itself for nested components. A node
    // without children gives an empty array, which ends the recursion, and one without OnClick is
    // stored with an empty name.
    std::function<void(const QJsonArray&)> collect = [&](const QJsonArray& list) {
        for (const QJsonValue& v : list) {
            const QJsonObject node = v.toObject();
            clicks[node["name"].toString()] = node["events"]["OnClick"].toString();
            collect(node["components"].toArray());
        }
    };
    collect(nodes);
    std::vector<std::pair<QString, QString>> pairs{{"mnuListagem", "sbtImprimir"},
                                                   {"mnuSair", "sbtFechar"}};
    // Dropping the three letters "sbt" gives the item's name: "sbtIncluir" becomes "mnuIncluir".
    for (const QString& button : kPairedButtons) pairs.emplace_back("mnu" + button.mid(3), button);
    for (const auto& [item, button] : pairs) {
        // The map's operator[] returns an empty string for an unknown name, so two missing
        // components would compare equal below. Requiring the exact handler name first rules that
        // out.
        EXPECT_EQ(clicks[button], button + "Click");
        EXPECT_EQ(clicks[item], clicks[button]) << item;
    }
}

TEST_F(BaseFormsTest, SetCommandEnabledKeepsTheButtonAndItsMenuItemEqual) {
    CreateScreen();
    for (const QString& name : kPairedButtons) {
        // The last true checks that a command switched off can come back, for the button and the
        // item alike.
        for (bool enabled : {true, false, true}) {
            screen->SetCommandEnabled(Button(name), enabled);
            EXPECT_EQ(Button(name).Enabled(), enabled) << name;
            EXPECT_EQ(Item("mnu" + name.mid(3)).Enabled(), enabled) << name;
        }
    }
}

TEST_F(BaseFormsTest, AButtonWithoutAMenuItemIsSetAlone) {
    CreateScreen();
    // The close and print buttons do share a click handler with mnuSair and mnuListagem, but
    // pairing goes by the name after the prefix, so no item is found for them.
    for (const char* name : {"sbtAjuda", "sbtFechar", "sbtImprimir"}) {
        EXPECT_EQ(screen->PairedMenuItem(Button(name)), nullptr) << name;
        screen->SetCommandEnabled(Button(name), false);
        EXPECT_FALSE(Button(name).Enabled()) << name;
    }
    EXPECT_TRUE(screen->mnuListagem->Enabled());
    EXPECT_TRUE(screen->mnuSair->Enabled());
}

TEST_F(BaseFormsTest, F1AsksForTheFormsHelpTopicBeforeTheFocusedControlSeesIt) {
    CreateScreen().Show();
    robot.Focus(*screen->edtTeste);
    robot.Key(vk::F1);
    // The second key shows that the field does receive keys. Its line "edtTeste key 65" (65 is
    // 'A') must be the field's sole entry, so F1 was taken by the form before it got there.
    robot.Key('A');
    ASSERT_EQ(robot.HelpRequests().size(), 1u);
    EXPECT_EQ(robot.HelpRequests()[0], std::make_pair(QString("teste.hlp"), 4242));
    EXPECT_EQ(screen->transcript.filter("edtTeste"), QStringList({"edtTeste key 65"}));
}

TEST_F(BaseFormsTest, TheHelpButtonAsksForTheSameTopic) {
    CreateScreen().Show();
    robot.Click(*screen->sbtAjuda);
    ASSERT_EQ(robot.HelpRequests().size(), 1u);
    EXPECT_EQ(robot.HelpRequests()[0].second, 4242);
}

TEST_F(BaseFormsTest, CloseButtonAndExitItemFreeTheScreen) {
    const std::pair<const char*, std::function<void(TTestScreen&)>> closers[] = {
        {"sbtFechar", [this](TTestScreen& s) { robot.Click(*s.sbtFechar); }},
        {"mnuSair",
         [this](TTestScreen& s) {
             robot.Gesture(
                 s, [&s] { s.mnuSair->Click(); }, "mnuSair");
         }},
    };
    for (const auto& [name, close] : closers) {
        CreateScreen().Show();
        // The next round overwrites the fixture's pointer, and after the click this copy may point
        // to freed memory. It is used afterwards just as an address to look for.
        TTestScreen* closing = screen;
        close(*closing);
        EXPECT_FALSE(Exists(closing)) << name;
    }
}

TEST_F(BaseFormsTest, ConfirmPostsTheRowBeingEditedOrInserted) {
    struct Case {
        const char* name;
        std::function<void(TClientDataSet&)> begin;
        // Editing overwrites "Ana", so one row stays; inserting adds "Bia" beside it, which makes
        // two.
        int rowsAfter;
    };
    const Case cases[] = {
        {"edit", [](TClientDataSet& cds) { cds.Edit(); }, 1},
        {"insert", [](TClientDataSet& cds) { cds.Insert(); }, 2},
    };
    for (const Case& c : cases) {
        CreateScreen().Show();
        TClientDataSet& cds = *screen->cdsTeste;
        cds.SetData(QJsonObject{
            {"fields", QJsonArray{QJsonObject{{"name", "NOME"}, {"type", "string"}, {"size", 20}}}},
            {"rows", QJsonArray{QJsonArray{"Ana"}}}});
        c.begin(cds);
        cds.FieldByName("NOME").SetAsString("Bia");
        // Loading the data and entering edit or insert state also write state lines. Clearing here
        // leaves the transcript with what the click causes, which must be the single change back
        // to dsBrowse.
        screen->transcript.clear();
        robot.Click(*screen->sbtConfirmar);
        EXPECT_EQ(cds.State(), TDataSetState::dsBrowse) << c.name;
        EXPECT_EQ(cds.RecordCount(), c.rowsAfter) << c.name;
        EXPECT_EQ(screen->dbtNome->Caption(), "Bia") << c.name;
        EXPECT_EQ(screen->transcript, QStringList({"state dsBrowse"})) << c.name;
        // TearDown runs once per test, not per case, so each case frees its own screen before the
        // next is created.
        Application().FreeAllForms();
    }
}

TEST_F(BaseFormsTest, ConfirmWithNothingPendingDoesNothing) {
    CreateScreen().Show();
    robot.Click(*screen->sbtConfirmar);
    EXPECT_TRUE(robot.Messages().empty());
    // The transcript already holds the FormCreate lines, so it is filtered for state changes
    // instead of being expected empty.
    EXPECT_TRUE(screen->transcript.filter("state").isEmpty());
}

TEST_F(BaseFormsTest, TheDialogsCancelEndsShowModalAndFreesTheDialog) {
    TTestDialog* dialog = nullptr;
    Application().CreateForm(dialog);
    EXPECT_EQ(dialog->FormStyle(), TFormStyle::fsNormal);
    EXPECT_EQ(dialog->lblCodTela->Caption(), "TST0002");
    EXPECT_EQ(FindAs<TEdit>(*dialog, "edtDado")->Parent(), dialog->grbDadosRel);
    EXPECT_EQ(dialog->sbtCancel->Parent(), dialog->panBotoes);
    // The action has to be registered before ShowModal, which does not return until something ends
    // the dialog.
    robot.OnModal("TTestDialog",
                  [this](TForm& form) { robot.Click(*static_cast<TTestDialog&>(form).sbtCancel); });
    int result = mr::None;
    // A dialog is opened from a handler, so its release waits for that handler to end.
    Application().RunInput([&] { result = dialog->ShowModal(); });
    EXPECT_EQ(result, mr::Cancel);
    EXPECT_FALSE(Exists(dialog));
}

// One key press and its expected outcome. A key that leaves the dialog open also gives mr::Cancel,
// because the test then closes it with the cancel button.
struct DialogKeyCase {
    const char* name;
    Word key;
    TShiftState shift;
    bool confirmEnabled;
    int result;         // ShowModal's
    int confirmations;  // runs of the confirm button's handler
};

// GoogleTest finds this overload by argument lookup and prints the case's name; without it a
// failure would show the struct's raw bytes.
void PrintTo(const DialogKeyCase& c, std::ostream* os) {
    *os << c.name;
}

class DialogKeyTest : public BaseFormsTest, public ::testing::WithParamInterface<DialogKeyCase> {};

// The keys go to the dialog while its field has the focus, as a person presses them.
TEST_P(DialogKeyTest, EnterConfirmsAndEscapeCancelsThroughTheButtons) {
    const DialogKeyCase& c = GetParam();
    TTestDialog* dialog = nullptr;
    Application().CreateForm(dialog);
    dialog->sbtConfirma->SetEnabled(c.confirmEnabled);
    int confirmations = 0;
    robot.OnModal("TTestDialog", [&](TForm& form) {
        auto& d = static_cast<TTestDialog&>(form);
        robot.Focus(*FindAs<TEdit>(d, "edtDado"));
        robot.Key(c.key, c.shift);
        // Copied while the dialog still exists, since it is freed once the modal run and its
        // surrounding input are over.
        confirmations = d.confirmations;
        // A key that ends nothing, such as Ctrl+Enter, would leave ShowModal waiting for good. The
        // check keeps the click away from a dialog that has already ended.
        if (!d.ModalEnded()) robot.Click(*d.sbtCancel);
    });
    int result = mr::None;
    Application().RunInput([&] { result = dialog->ShowModal(); });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(confirmations, c.confirmations);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DialogKeyTest,
    ::testing::Values(
        DialogKeyCase{"EnterConfirms", vk::Return, {}, true, mr::Ok, 1},
        DialogKeyCase{"EscapeCancels", vk::Escape, {}, true, mr::Cancel, 0},
        DialogKeyCase{"EnterWithConfirmDisabledDoesNothing", vk::Return, {}, false, mr::Cancel, 0},
        DialogKeyCase{"AltOIsConfirmsAccelerator", 'O', TShiftFlag::ssAlt, true, mr::Ok, 1},
        DialogKeyCase{"AltCIsCancelsAccelerator", 'C', TShiftFlag::ssAlt, true, mr::Cancel, 0},
        DialogKeyCase{"ControlEnterIsNotEnter", vk::Return, TShiftFlag::ssCtrl, true, mr::Cancel,
                      0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
