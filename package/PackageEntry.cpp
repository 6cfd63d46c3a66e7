// The package's C exports, and what happens when the operating system attaches and detaches it.
#include <dlfcn.h>

#include <QLocale>
#include <QString>

#include "LocalizedResources.h"
#include "PackageInfo.h"
#include "UnitTable.h"
#include "calendar_screen/Cli_KOV13000.h"

namespace {

// The package's own file, as the dynamic loader knows it.
QString ModulePath() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&IniProc), &info) == 0 || !info.dli_fname) return QString();
    return QString::fromLocal8Bit(info.dli_fname);
}

// Lives from attach to detach: loads the localized resource module on attach, releases it on
// detach (dlclose, or the end of the process).
class TPackageAttachment {
public:
    TPackageAttachment() { resources_.Load(ModulePath(), QLocale::system().name()); }
    ~TPackageAttachment() { resources_.Unload(); }

private:
    TLocalizedResources resources_;
};

const TPackageAttachment attachment;

}  // namespace

extern "C" {

void IniProc() {
    CriaCalendOper();
}

void Initialize() {
    const TPackageInfoTable& table = PackageUnitTable();
    for (int i = 0; i < table.UnitCount; ++i) table.UnitInfo[i].Init();
}

void Finalize() {
    const TPackageInfoTable& table = PackageUnitTable();
    for (int i = table.UnitCount - 1; i >= 0; --i) table.UnitInfo[i].FInit();
}

const TPackageInfoTable* GetPackageInfoTable() {
    return &PackageUnitTable();
}
}
