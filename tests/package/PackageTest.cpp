// Pkg_KOV13000 as the host loads it: dlopen of the built file, the C exports and the exported
// module variables found with dlsym. The forms are answered by the robot.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "calendar_screen/CalendOper.h"
#include "controls/ButtonFlat.h"
#include "controls/Label.h"
#include "controls/MaskEdit.h"
#include "controls/SpinEdit.h"
#include "core/Application.h"
#include "core/Exceptions.h"
#include "core/FormResource.h"
#include "core/Screen.h"
#include "data/GeneralDatabase.h"
#include "forms/RotiGeral.h"
#include "package/PackageInfo.h"
#include "robot/Robot.h"
#include "TestServer.h"
#include "TestSession.h"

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
        handle = dlopen(KOV_PACKAGE_FILE, RTLD_NOW);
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
    TTestSession session{QStringLiteral("000000000001"), QStringLiteral("Administrador"), server.Port()};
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

}  // namespace
