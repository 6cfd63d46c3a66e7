/*
 * Wraps one dlopen handle and the three entry points found through it. Load either gets all of
 * them or leaves nothing loaded, and Unload returns the object to its empty state, so it can be
 * loaded again.
 */
#include "PackageLibrary.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

TPackageLibrary::~TPackageLibrary() {
    Unload();
}

// The build tree keeps the package beside the host; an installed host finds it in its own
// folder under lib/<multiarch>/. When neither holds it, the error names the first place.
QString TPackageLibrary::DefaultPath() {
    const QDir programs(QCoreApplication::applicationDirPath());
    const QString beside = programs.filePath(QStringLiteral("Pkg_KOV13000.so"));
    const QString installed = QDir::cleanPath(
        programs.filePath(QStringLiteral(KOV_PKGDIR_FROM_BINDIR "/Pkg_KOV13000.so")));
    // The copy beside the program wins when both exist.
    return !QFileInfo::exists(beside) && QFileInfo::exists(installed) ? installed : beside;
}

bool TPackageLibrary::Load(const QString& path, QString& error) {
    // Drops an earlier package first, so its handle is not lost when handle_ is overwritten.
    Unload();
    path_ = path;
    // RTLD_NOW makes an unresolved symbol fail here instead of at a later call, and RTLD_LOCAL
    // keeps the package's symbols from serving libraries loaded afterwards.
    handle_ = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        error = QStringLiteral("Não foi possível carregar o pacote %1: %2")
                    .arg(path, QString::fromLocal8Bit(dlerror()));
        return false;
    }
    if (!Resolve("Initialize", initialize_, error) || !Resolve("Finalize", finalize_, error) ||
        !Resolve("IniProc", iniProc_, error)) {
        Unload();
        return false;
    }
    return true;
}

bool TPackageLibrary::Resolve(const char* name, TProc& proc, QString& error) {
    dlerror();
    void* symbol = dlsym(handle_, name);
    if (!symbol) {
        error = QStringLiteral("O pacote %1 não exporta %2.").arg(path_, QLatin1String(name));
        return false;
    }
    proc = reinterpret_cast<TProc>(symbol);
    return true;
}

// May be called repeatedly. Afterwards the entry points are null, so Initialize, Finalize and
// IniProc must not be called until another Load succeeds.
void TPackageLibrary::Unload() {
    if (handle_) dlclose(handle_);
    handle_ = nullptr;
    initialize_ = finalize_ = iniProc_ = nullptr;
}
