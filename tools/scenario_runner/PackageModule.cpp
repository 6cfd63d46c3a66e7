#include "PackageModule.h"

#include <dlfcn.h>

#include <QFile>
#include <stdexcept>

namespace {

using TProcedure = void (*)();

QString LoaderError() {
    const char* error = dlerror();
    return error ? QString::fromLocal8Bit(error) : QStringLiteral("unknown reason");
}

}  // namespace

TPackageModule::TPackageModule(const QString& path) : path_(path) {
    // Every symbol resolved now, so that a missing one fails here and not in the middle of a step;
    // local, so that two packages could export the same names.
    handle_ = dlopen(QFile::encodeName(path_).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        throw std::runtime_error(("cannot load " + path_ + ": " + LoaderError()).toStdString());
    if (!Call(QStringLiteral("Initialize"))) {
        dlclose(handle_);
        throw std::runtime_error((path_ + " exports no Initialize").toStdString());
    }
}

TPackageModule::~TPackageModule() {
    Call(QStringLiteral("Finalize"));
    dlclose(handle_);
}

void* TPackageModule::Find(const QString& name) const {
    return dlsym(handle_, name.toLatin1().constData());
}

bool TPackageModule::Call(const QString& name) const {
    void* address = Find(name);
    if (!address) return false;
    reinterpret_cast<TProcedure>(address)();
    return true;
}
