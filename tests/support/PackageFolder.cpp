#include "PackageFolder.h"

#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace {

// The file the package looks for beside itself, whatever the locale (its own language's).
const QString kShippedModule = QStringLiteral("Pkg_KOV13000.pt_BR.rcc");

// Links rather than copies: the package finds its resource module beside the path it was loaded
// from, and a link costs nothing however large a sanitized build of the package is.
void Link(const QString& target, const QString& link) {
    if (!QFile::link(target, link))
        throw std::runtime_error(("cannot link " + link + " to " + target).toStdString());
}

}  // namespace

TPackageFolder::TPackageFolder(const QString& builtPackage, TResources resources)
    : name_(QFileInfo(builtPackage).fileName()) {
    if (!dir_.isValid()) throw std::runtime_error("no temporary folder for the package");
    const QFileInfo package(builtPackage);
    Link(package.absoluteFilePath(), dir_.filePath(name_));
    if (resources == TResources::Shipped)
        Link(package.absoluteDir().filePath(kShippedModule), dir_.filePath(kShippedModule));
}

QString TPackageFolder::PackageFile() const {
    return dir_.filePath(name_);
}
