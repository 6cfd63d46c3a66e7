#include "UnitTable.h"

#include <array>
#include <utility>

#include "calendar_screen/Cli_KOV13000.h"

namespace {

struct TUnitSpec {
    const char* name;
    // Runs on the first initialization; null for a unit without an initialization body.
    TUnitProc body;
    // Runs when the last initialization is undone; null for a unit without a finalization body.
    TUnitProc finalization;
};

// The platform units are named after our own platform layer; they hold no start or stop code of
// their own (they are set up when the platform library loads), but they are counted like every
// unit. The package's own units come last, the screen after the two dialogs it opens.
constexpr std::array kUnits{
    TUnitSpec{"Core", nullptr, nullptr},
    TUnitSpec{"Controls", nullptr, nullptr},
    TUnitSpec{"Data", nullptr, nullptr},
    TUnitSpec{"Wire", nullptr, nullptr},
    TUnitSpec{"Net", nullptr, nullptr},
    TUnitSpec{"Pagecontrol98", nullptr, nullptr},
    TUnitSpec{"Consiste", nullptr, nullptr},
    TUnitSpec{"Orv_msg", nullptr, nullptr},
    TUnitSpec{"Showavi", nullptr, nullptr},
    TUnitSpec{"Orvalo", nullptr, nullptr},
    TUnitSpec{"PadraoSimples", nullptr, nullptr},
    TUnitSpec{"RotiGeral", nullptr, nullptr},
    TUnitSpec{"Cli_KOV13010", nullptr, nullptr},
    TUnitSpec{"Cli_KOV13002", nullptr, nullptr},
    TUnitSpec{"Cli_KOV13000", &Cli_KOV13000_Initialization, nullptr},
};

// How many initializations of each unit are not yet undone.
std::array<int, kUnits.size()> initCounts{};

template <std::size_t I>
void InitUnit() {
    if (initCounts[I]++ == 0 && kUnits[I].body) kUnits[I].body();
}

template <std::size_t I>
void FinalizeUnit() {
    if (initCounts[I] == 0) return;
    if (--initCounts[I] == 0 && kUnits[I].finalization) kUnits[I].finalization();
}

template <std::size_t... I>
constexpr std::array<TPackageUnitEntry, sizeof...(I)> MakeEntries(std::index_sequence<I...>) {
    return {{{kUnits[I].name, &InitUnit<I>, &FinalizeUnit<I>}...}};
}

constexpr std::array kEntries = MakeEntries(std::make_index_sequence<kUnits.size()>{});

}  // namespace

const TPackageInfoTable& PackageUnitTable() {
    static const TPackageInfoTable table{static_cast<int>(kEntries.size()), kEntries.data()};
    return table;
}
