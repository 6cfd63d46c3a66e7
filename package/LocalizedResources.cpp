/*
 * Finds a translated resource file for a module and puts its forms into the form lookup. Load
 * tries the candidates in order and keeps the first one Qt accepts; Unload takes the same steps
 * back. A non-empty file_ marks the loaded state, and mapRoot_ keeps the root needed to unregister
 * it.
 */
#include "LocalizedResources.h"

#include <QDebug>
#include <QFileInfo>
#include <QResource>

#include "core/FormResource.h"

namespace {

// The language the package's forms are written in.
const QString kPackageLocale = QStringLiteral("pt_BR");

QString MapRootFor(const QString& modulePath) {
    return QStringLiteral("/kov-loc/") + QFileInfo(modulePath).completeBaseName();
}

// The colon marks a Qt resource path for reading; registerResource takes the root without it.
QString FormRootOf(const QString& mapRoot) {
    return QLatin1Char(':') + mapRoot + QStringLiteral("/forms");
}

}  // namespace

// For Pkg.so and de_DE the suffixes are de_DE, de, pt_BR and pt. For pt_BR the repeats are dropped
// and two files remain.
QStringList TLocalizedResources::CandidateFiles(const QString& modulePath,
                                                const QString& localeName) {
    const QFileInfo module(modulePath);
    const QString stem = module.absolutePath() + QLatin1Char('/') + module.completeBaseName();
    QStringList files;
    for (const QString& locale : {localeName, kPackageLocale})
        for (const QString& name : {locale, locale.section(QLatin1Char('_'), 0, 0)}) {
            const QString file = stem + QLatin1Char('.') + name + QStringLiteral(".rcc");
            if (!name.isEmpty() && !files.contains(file)) files << file;
        }
    return files;
}

bool TLocalizedResources::Load(const QString& modulePath, const QString& localeName) {
    // Releases an earlier module first, since the members can remember only one registration.
    Unload();
    for (const QString& file : CandidateFiles(modulePath, localeName)) {
        if (!QFileInfo::exists(file)) continue;
        const QString mapRoot = MapRootFor(modulePath);
        if (!QResource::registerResource(file, mapRoot)) {
            qWarning().noquote() << "Módulo de recursos localizado inválido:" << file;
            continue;
        }
        file_ = file;
        mapRoot_ = mapRoot;
        AddFormResourceRoot(FormRootOf(mapRoot_));
        return true;
    }
    return false;
}

void TLocalizedResources::Unload() {
    if (file_.isEmpty()) return;
    // The lookup root goes before the resource behind it, so the lookup never points at
    // unregistered forms.
    RemoveFormResourceRoot(FormRootOf(mapRoot_));
    QResource::unregisterResource(file_, mapRoot_);
    file_.clear();
    mapRoot_.clear();
}
