// Loads the package file given on the command line as the host does, prints what the form lookup
// then finds (the resource roots, the caption of each of the package's forms), unloads it and
// prints the roots again. Used by the localized resource module tests, one process per layout.
#include <dlfcn.h>

#include <QJsonObject>
#include <QTextStream>
#include <cstdio>

#include "core/Exceptions.h"
#include "core/FormResource.h"

namespace {

QString Caption(const char* form) {
    const QJsonObject resource = ReadFormResource(form);
    return resource["properties"].toObject()["Caption"].toString();
}

}  // namespace

int main(int argc, char** argv) {
    QTextStream out(stdout);
    if (argc != 2) {
        out << "usage: package_probe <package file>\n";
        return 2;
    }
    void* handle = dlopen(argv[1], RTLD_NOW);
    if (!handle) {
        out << "load failed: " << dlerror() << "\n";
        return 1;
    }
    out << "roots: " << FormResourceRoots().join(' ') << "\n";
    for (const char* form : {"Cli_KOV13000", "Cli_KOV13010", "Cli_KOV13002"}) {
        try {
            out << form << ": " << Caption(form) << "\n";
        } catch (const Exception& e) {
            out << form << ": error " << e.Message() << "\n";
        }
    }
    dlclose(handle);
    out << "unloaded: " << (dlopen(argv[1], RTLD_NOW | RTLD_NOLOAD) ? "no" : "yes") << "\n";
    out << "roots: " << FormResourceRoots().join(' ') << "\n";
    return 0;
}
