// Pkg_KOV13000 as the host loads it: dlopen of the built file (from a folder of its own, where its
// built-in forms serve), the C exports and the exported module variables found with dlsym. The
// forms are answered by the robot.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <memory>

#include "PackageFolder.h"
#include "TestServer.h"
#include "TestSession.h"
#include "calendar_screen/CalendOper.h"
#include "controls/ButtonFlat.h"
#include "controls/Label.h"
#include "controls/MaskEdit.h"
#include "controls/MenuItem.h"
#include "controls/SpinEdit.h"
#include "core/Application.h"
#include "core/Clock.h"
#include "core/Exceptions.h"
#include "core/FormResource.h"
#include "core/Screen.h"
#include "data/ClientDataSet.h"
#include "data/DBCalendar.h"
#include "data/GeneralDatabase.h"
#include "data/StringField.h"
#include "forms/RotiGeral.h"
#include "net/NetConnection.h"
#include "package/PackageInfo.h"
#include "robot/Robot.h"

inline std::ostream& operator<<(std::ostream& os, const QString& text) {
    return os << '"' << text.toStdString() << '"';
}

namespace {

// The module variables of unit Cli_KOV13000, as the package exports them.
struct TModuleFlags {
    TfrmCalendOper** frmCalendOper;
    bool* boStCriado;
    bool* boPassarChange;
    bool* boPrimVez;
    bool* boDblClick;
    bool* boTestaTab;
    int* inSelectDbc;
};

struct TFlagValues {
    bool boStCriado, boPassarChange, boPrimVez, boDblClick, boTestaTab;
    int inSelectDbc;
    bool operator==(const TFlagValues&) const = default;
};

std::ostream& operator<<(std::ostream& os, const TFlagValues& v) {
    return os << "{boStCriado " << v.boStCriado << ", boPassarChange " << v.boPassarChange
              << ", boPrimVez " << v.boPrimVez << ", boDblClick " << v.boDblClick << ", boTestaTab "
              << v.boTestaTab << ", inSelectDbc " << v.inSelectDbc << "}";
}

constexpr TFlagValues kDefaults{false, true, false, false, false, 0};

class PackageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder =
            std::make_unique<TPackageFolder>(KOV_PACKAGE_FILE, TPackageFolder::TResources::BuiltIn);
        handle = dlopen(QFile::encodeName(folder->PackageFile()).constData(), RTLD_NOW);
        ASSERT_NE(handle, nullptr) << dlerror();
        flags = {Symbol<TfrmCalendOper*>("frmCalendOper"),
                 Symbol<bool>("boStCriado"),
                 Symbol<bool>("boPassarChange"),
                 Symbol<bool>("boPrimVez"),
                 Symbol<bool>("boDblClick"),
                 Symbol<bool>("boTestaTab"),
                 Symbol<int>("inSelectDbc")};
        valuesAtLoad = Values();
        frmCalendOperAtLoad = *flags.frmCalendOper;
        iniProc = Function<TIniProc>("IniProc");
        initialize = Function<TInitialize>("Initialize");
        finalize = Function<TFinalize>("Finalize");
        getPackageInfoTable = Function<TGetPackageInfoTable>("GetPackageInfoTable");
    }

    void SetUp() override { initialize(); }
    void TearDown() override {
        Application().FreeAllForms();
        *flags.boStCriado = false;
        finalize();
        EXPECT_TRUE(robot.Failures().isEmpty()) << robot.Failures().join("; ");
    }

    template <class T>
    static T* Symbol(const char* name) {
        void* found = dlsym(handle, name);
        EXPECT_NE(found, nullptr) << name << ": " << dlerror();
        return static_cast<T*>(found);
    }
    template <class F>
    static F Function(const char* name) {
        return reinterpret_cast<F>(Symbol<void>(name));
    }
    static TFlagValues Values() {
        return {*flags.boStCriado, *flags.boPassarChange, *flags.boPrimVez,
                *flags.boDblClick, *flags.boTestaTab,     *flags.inSelectDbc};
    }
    static std::vector<TForm*> FormsOfClass(const QString& className) {
        std::vector<TForm*> found;
        for (TComponent* c : Application().Components())
            if (c->ClassName() == className) found.push_back(static_cast<TForm*>(c));
        return found;
    }

    // Lives as long as the process, which keeps the package loaded.
    static inline std::unique_ptr<TPackageFolder> folder;
    static inline void* handle = nullptr;
    static inline TModuleFlags flags{};
    static inline TFlagValues valuesAtLoad{};
    static inline TfrmCalendOper* frmCalendOperAtLoad = nullptr;
    static inline TIniProc iniProc = nullptr;
    static inline TInitialize initialize = nullptr;
    static inline TFinalize finalize = nullptr;
    static inline TGetPackageInfoTable getPackageInfoTable = nullptr;

    // The screen connects and fetches when it is created: a real server and a session for it.
    TTestServer server;
    TTestSession session{QStringLiteral("000000000001"), QStringLiteral("Administrador"),
                         server.Port()};
    TRobot robot;
};

TEST_F(PackageTest, RightAfterLoadingTheFlagsHoldTheirDefaults) {
    EXPECT_EQ(valuesAtLoad, kDefaults);
    EXPECT_EQ(frmCalendOperAtLoad, nullptr);
}

TEST_F(PackageTest, TheUnitTableListsThePlatformUnitsThenTheThreeFormUnits) {
    const TPackageInfoTable* table = getPackageInfoTable();
    ASSERT_GT(table->UnitCount, 3);
    QStringList names;
    for (int i = 0; i < table->UnitCount; ++i) {
        names << table->UnitInfo[i].Name;
        EXPECT_NE(table->UnitInfo[i].Init, nullptr) << names.last();
        EXPECT_NE(table->UnitInfo[i].FInit, nullptr) << names.last();
    }
    EXPECT_EQ(names.first(), "Core");
    EXPECT_EQ(names.mid(names.size() - 3),
              QStringList({"Cli_KOV13010", "Cli_KOV13002", "Cli_KOV13000"}));
    for (const char* unit : {"Consiste", "Orv_msg", "Showavi", "Orvalo", "Pagecontrol98"})
        EXPECT_LT(names.indexOf(unit), names.size() - 3) << unit;
    EXPECT_EQ(names.removeDuplicates(), 0);
}

TEST_F(PackageTest, UnitInitializationIsCountedItsBodyRunsOnceUntilTheLastFinalization) {
    // SetUp initialized once. Every flag the body sets is moved off its default.
    *flags.boStCriado = true;
    *flags.boPassarChange = false;
    *flags.boDblClick = true;
    *flags.inSelectDbc = 7;
    const TFlagValues moved = Values();
    initialize();
    EXPECT_EQ(Values(), moved) << "a second initialization runs no body";
    finalize();
    EXPECT_EQ(Values(), moved) << "no unit has a finalization body";
    finalize();
    initialize();
    EXPECT_EQ(Values(), kDefaults) << "initialized anew after the last finalization";
    // The table's entries share the counts with Initialize and Finalize.
    const TPackageInfoTable* table = getPackageInfoTable();
    const TPackageUnitEntry& screenUnit = table->UnitInfo[table->UnitCount - 1];
    *flags.inSelectDbc = 3;
    screenUnit.Init();
    EXPECT_EQ(*flags.inSelectDbc, 3);
    screenUnit.FInit();
}

TEST_F(PackageTest, TheUnitBodyLeavesTheFlagsTheScreenSetsItselfAlone) {
    finalize();
    *flags.boPrimVez = true;
    *flags.boTestaTab = true;
    initialize();
    EXPECT_TRUE(*flags.boPrimVez);
    EXPECT_TRUE(*flags.boTestaTab);
    *flags.boPrimVez = false;
    *flags.boTestaTab = false;
}

TEST_F(PackageTest, IniProcTwiceGivesOneScreen) {
    iniProc();
    TfrmCalendOper* first = *flags.frmCalendOper;
    ASSERT_NE(first, nullptr);
    iniProc();
    EXPECT_EQ(*flags.frmCalendOper, first);
    EXPECT_EQ(FormsOfClass("TfrmCalendOper").size(), 1u);
    EXPECT_TRUE(*flags.boStCriado);
    EXPECT_TRUE(first->Visible());
    EXPECT_EQ(Application().ActiveForm(), first);
    EXPECT_EQ(first->Caption(), "Calendário de Dias não Úteis por Operador");
    EXPECT_EQ(first->lblCodTela->Caption(), "KOV13000");
    EXPECT_EQ(Screen().Cursor(), cr::Default);
}

// The year check takes its range from the year field, whose bounds come from the screen's resource,
// so that a localized resource module can widen the range together with its message.
TEST_F(PackageTest, TheYearCheckReadsItsRangeFromTheYearField) {
    server.AddOperator(QStringLiteral("000000000001"), QStringLiteral("Administrador"));
    dtmDBGeral::Open("sqlite:" + server.DatabasePath());
    iniProc();
    TfrmCalendOper& screen = **flags.frmCalendOper;
    const auto leaveYear = [&](const QString& typed) {
        robot.Focus(*screen.spcAno);
        screen.spcAno->SelectAll();
        robot.Type(typed);
        robot.Focus(*screen.medCdOperador);
    };
    EXPECT_EQ(screen.spcAno->MinValue(), 1990);
    EXPECT_EQ(screen.spcAno->MaxValue(), 2020);
    leaveYear("2025");
    ASSERT_EQ(robot.Messages().size(), 1u);
    EXPECT_EQ(robot.Messages()[0].text, "Ano deve estar entre 1990 e 2020.");
    screen.spcAno->SetMaxValue(2030);
    leaveYear("2025");
    EXPECT_EQ(robot.Messages().size(), 1u) << "2025 is inside the widened range";
    Application().FreeAllForms();
    dtmDBGeral::Close();
}

TEST_F(PackageTest, AClosedScreenIsCreatedAnew) {
    iniProc();
    TfrmCalendOper* first = *flags.frmCalendOper;
    first->SetTag(1);
    robot.Click(*first->sbtFechar);
    EXPECT_FALSE(*flags.boStCriado);
    EXPECT_TRUE(FormsOfClass("TfrmCalendOper").empty()) << "the closed screen is freed";
    iniProc();
    ASSERT_EQ(FormsOfClass("TfrmCalendOper").size(), 1u);
    EXPECT_EQ(FormsOfClass("TfrmCalendOper")[0], *flags.frmCalendOper);
    EXPECT_EQ((*flags.frmCalendOper)->Tag(), 0) << "a new instance, not the closed one";
    EXPECT_TRUE(*flags.boStCriado);
}

struct TDialogCase {
    const char* launcher;
    const char* reference;
    const char* formClass;
    const char* caption;
    const char* code;
};

const TDialogCase kDialogs[] = {
    {"CriaDescFeriOper", "frmDescOper", "TfrmDescOper", "Descrição", "KOV13010"},
    {"CriaCadAuto", "frmCadAuto", "TfrmCadAuto", "Cadastramento Automático", "KOV13002"},
};

TEST_F(PackageTest, ADialogLaunchedTwiceGivesTwoInstances) {
    // The dialogs work on the screen's components: they are only opened while it exists.
    iniProc();
    for (const TDialogCase& d : kDialogs) {
        const auto launch = Function<void (*)()>(d.launcher);
        TForm** reference = Symbol<TForm*>(d.reference);
        QStringList seen;
        for (int run = 1; run <= 2; ++run) {
            robot.OnModal(d.formClass, [&](TForm& dialog) {
                auto& roti = static_cast<TfrmRotiGeral&>(dialog);
                seen << QStringLiteral("run %1: tag %2, reference %3, %4 %5")
                            .arg(run)
                            .arg(dialog.Tag())
                            .arg(*reference == &dialog ? "set" : "other")
                            .arg(dialog.Caption(), roti.lblCodTela->Caption());
                dialog.SetTag(run);
                robot.Click(*roti.sbtCancel);
            });
            // As the screen does: from a handler, inside the input boundary.
            Application().RunInput(launch);
            EXPECT_TRUE(FormsOfClass(d.formClass).empty()) << d.formClass << " freed on close";
        }
        const QString shown = QStringLiteral("%1 %2").arg(d.caption, d.code);
        EXPECT_EQ(seen, QStringList({"run 1: tag 0, reference set, " + shown,
                                     "run 2: tag 0, reference set, " + shown}));
        EXPECT_EQ(Screen().Cursor(), cr::Default);
    }
}

// Each launcher's form made to fail for real: a resource root put first in the lookup holds a
// resource with a property its form does not have, so the form cannot be built.
TEST_F(PackageTest, AFailingLauncherRestoresTheCursorAndPassesTheErrorOn) {
    const std::pair<const char*, const char*> launchers[] = {
        {"IniProc", "TfrmCalendOper"},
        {"CriaCalendOper", "TfrmCalendOper"},
        {"CriaDescFeriOper", "TfrmDescOper"},
        {"CriaCadAuto", "TfrmCadAuto"},
    };
    AddFormResourceRoot(":/broken-forms");
    for (const auto& [name, formClass] : launchers) {
        const auto launch = Function<void (*)()>(name);
        Screen().SetCursor(cr::Default);
        try {
            launch();
            ADD_FAILURE() << name << " did not fail";
        } catch (const EResourceError& e) {
            EXPECT_TRUE(e.Message().contains("CorDeFundo")) << name << ": " << e.Message();
        }
        EXPECT_EQ(Screen().Cursor(), cr::Default) << name;
        EXPECT_TRUE(FormsOfClass(formClass).empty()) << name;
    }
    RemoveFormResourceRoot(":/broken-forms");
    EXPECT_FALSE(*flags.boStCriado);
    EXPECT_EQ(*flags.frmCalendOper, nullptr);
}

// The screen open on the administrator with one marked day, the header left for December 25th.
// The states that only the dialogs reach (a pending edit or insert of the days) are put in place
// here directly, and the screen's own handlers are then driven as the user drives them.
class ScreenEditingTest : public PackageTest {
protected:
    void SetUp() override {
        PackageTest::SetUp();
        Clock::SetToday(QDate(2019, 6, 10));
        server.AddOperator(QStringLiteral("000000000001"), QStringLiteral("Administrador"));
        server.AddDay(QStringLiteral("000000000001"), QDate(2019, 12, 25), QStringLiteral("Natal"));
        dtmDBGeral::Open("sqlite:" + server.DatabasePath());
        iniProc();
        screen = *flags.frmCalendOper;
        robot.Gesture(
            *screen, [this] { Month(12).ClickDay(25); }, QStringLiteral("click dbc12 25"));
        session.Connection().callObserver = [this](const QString& method, const QJsonArray&) {
            calls << method;
        };
    }
    void TearDown() override {
        session.Connection().callObserver = nullptr;
        Application().FreeAllForms();
        dtmDBGeral::Close();
        Clock::UseSystemClock();
        PackageTest::TearDown();
    }

    TDBCalendar& Month(int n) const {
        return *dynamic_cast<TDBCalendar*>(screen->FindComponent(QStringLiteral("dbc%1").arg(n)));
    }
    TButtonFlat& Button(const char* name) const {
        return *dynamic_cast<TButtonFlat*>(screen->FindComponent(QString::fromLatin1(name)));
    }
    bool MenuEnabled(const char* name) const {
        return dynamic_cast<TMenuItem*>(screen->FindComponent(QString::fromLatin1(name)))
            ->Enabled();
    }
    QStringList EnabledMonths() const {
        QStringList months;
        for (int n = 1; n <= 12; ++n)
            if (Month(n).Enabled()) months << QString::number(n);
        return months;
    }
    void Pend(bool insert) {
        Application().RunInput([&] {
            if (insert)
                screen->cdsFeriOper->Insert();
            else
                screen->cdsFeriOper->Edit();
        });
    }
    QString FocusedName() const {
        TWinControl* control = screen->ActiveControl();
        return control ? control->Name() : QStringLiteral("none");
    }

    TfrmCalendOper* screen = nullptr;
    QStringList calls;
};

// While a change is pending the bar offers confirm and cancel, never the re-read, disables the
// header's controls, and still asks the server about the focused day (marked: change and delete);
// F12 and delete then do nothing.
TEST_F(ScreenEditingTest, ThePendingStatesDisableTheHeaderAndOfferConfirmAndCancel) {
    for (const bool insert : {false, true}) {
        calls.clear();
        Pend(insert);
        EXPECT_EQ(screen->cdsFeriOper->State(),
                  insert ? TDataSetState::dsInsert : TDataSetState::dsEdit);
        EXPECT_EQ(calls, QStringList({"GetPesqOper"})) << insert;
        EXPECT_FALSE(screen->medCdOperador->Enabled()) << insert;
        EXPECT_FALSE(screen->spcAno->Enabled()) << insert;
        for (const auto& [button, menu, enabled] :
             {std::tuple{"sbtConfirmar", "mnuConfirmar", true},
              {"sbtCancelar", "mnuCancelar", true},
              {"sbtVerificar", "mnuVerificar", false},
              {"sbtIncluir", "mnuIncluir", false},
              {"sbtAlterar", "mnuAlterar", true},
              {"sbtExcluir", "mnuExcluir", true},
              {"sbtProcurar", "mnuProcurar", false},
              {"sbtOrdenar", "mnuOrdenar", false}}) {
            EXPECT_EQ(Button(button).Enabled(), enabled) << button << " " << insert;
            EXPECT_EQ(MenuEnabled(menu), enabled) << menu << " " << insert;
        }
        // F12 while the header is disabled does nothing: no move, and no message.
        const size_t shown = robot.Messages().size();
        robot.Key(vk::F12);
        EXPECT_EQ(FocusedName(), "dbc12") << insert;
        EXPECT_EQ(robot.Messages().size(), shown) << insert;
        // Delete, offered since the day is marked, asks nothing and reads nothing meanwhile.
        const size_t asked = robot.Questions().size();
        calls.clear();
        robot.Click(Button("sbtExcluir"));
        EXPECT_EQ(robot.Questions().size(), asked) << insert;
        EXPECT_TRUE(calls.isEmpty()) << insert;
        robot.Click(Button("sbtCancelar"));
        EXPECT_EQ(screen->cdsFeriOper->State(), TDataSetState::dsBrowse);
        EXPECT_TRUE(screen->medCdOperador->Enabled());
        EXPECT_TRUE(Button("sbtVerificar").Enabled());
    }
}

// Change in a pending state leaves only the selected calendar enabled while its dialog is open;
// the dialog's cancel (the screen's cancel) enables all twelve again. (The dialog's locate at its
// activation leaves browse mode first, as a locate does, so the pending row is saved then.)
TEST_F(ScreenEditingTest, ChangeWhilePendingLeavesOnlyTheSelectedCalendarEnabled) {
    Pend(false);
    QStringList enabledInDialog;
    robot.OnModal("TfrmDescOper", [&](TForm& dialog) {
        enabledInDialog = EnabledMonths();
        robot.Click(*static_cast<TfrmRotiGeral&>(dialog).sbtCancel);
    });
    robot.Click(Button("sbtAlterar"));
    EXPECT_EQ(enabledInDialog, QStringList({"12"}));
    EXPECT_EQ(EnabledMonths().size(), 12);
    EXPECT_EQ(screen->cdsFeriOper->State(), TDataSetState::dsBrowse);
}

// Confirm runs the base form's confirm (the post, saved at once) and then enables every calendar;
// cancel enables every calendar and drops the change without a call.
TEST_F(ScreenEditingTest, ConfirmSavesAndCancelDropsBothEnableEveryCalendar) {
    for (const bool confirm : {true, false}) {
        Pend(false);
        screen->cdsFeriOperDSFERIOPER->SetAsString(confirm ? QStringLiteral("Natal de Jesus")
                                                           : QStringLiteral("Outro"));
        Month(3).SetEnabled(false);
        Month(12).SetEnabled(false);
        calls.clear();
        robot.Click(Button(confirm ? "sbtConfirmar" : "sbtCancelar"));
        EXPECT_EQ(EnabledMonths().size(), 12) << confirm;
        EXPECT_EQ(screen->cdsFeriOper->State(), TDataSetState::dsBrowse) << confirm;
        EXPECT_EQ(calls.contains("SetFeriOper"), confirm);
        EXPECT_EQ(server.Query("SELECT DSFERIOPER FROM FERIOPER").value(0).value(0).toString(),
                  "Natal de Jesus")
            << confirm;
    }
}

// A first activation whose fetch fails leaves boPrimVez True and the header as it was; the next
// activation does the whole first-activation work.
TEST_F(ScreenEditingTest, AFailedFirstActivationIsDoneAgainByTheNextActivation) {
    robot.Focus(*screen->medCdOperador);
    *flags.boPrimVez = true;
    screen->spcAno->SetValue(2005);
    server.Exec(QStringLiteral("ALTER TABLE FERIOPER RENAME TO FERIOPER_FORA"));
    const auto reactivate = [this] {
        Application().RunInput([] { Application().ActivateForm(nullptr); });
        robot.Activate(*screen);
    };
    const size_t messages = robot.Messages().size();
    reactivate();
    ASSERT_EQ(robot.Messages().size(), messages + 1);
    EXPECT_TRUE(*flags.boPrimVez);
    EXPECT_EQ(screen->spcAno->Value(), 2005);
    server.Exec(QStringLiteral("ALTER TABLE FERIOPER_FORA RENAME TO FERIOPER"));
    reactivate();
    EXPECT_EQ(robot.Messages().size(), messages + 1);
    EXPECT_FALSE(*flags.boPrimVez);
    EXPECT_EQ(screen->spcAno->Value(), 2019);
    EXPECT_EQ(screen->edtNmOperador->Text(), "Administrador");
    EXPECT_EQ(screen->cdsFeriOper->State(), TDataSetState::dsInactive);
    EXPECT_EQ(*flags.inSelectDbc, 0);
}

// Every launcher keeps the hourglass while it works: the screen's creation and first activation
// call the server under it, and the default cursor is back once it returns.
TEST_F(PackageTest, TheScreenIsMadeUnderTheHourglass) {
    QList<int> cursors;
    session.Connection().callObserver = [&cursors](const QString&, const QJsonArray&) {
        cursors << Screen().Cursor();
    };
    iniProc();
    session.Connection().callObserver = nullptr;
    EXPECT_EQ(cursors, QList<int>({cr::HourGlass, cr::HourGlass}));
    EXPECT_EQ(Screen().Cursor(), cr::Default);
}

}  // namespace
