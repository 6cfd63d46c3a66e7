// The module package as the host loads it: dlopen(RTLD_NOW | RTLD_LOCAL) of Pkg_KOV13000.so, its
// C entry points resolved by name. Unloading finalizes nothing by itself: the host frees the
// package's forms and calls Finalize first.
#pragma once

#include <QString>

class TPackageLibrary {
public:
    TPackageLibrary() = default;
    ~TPackageLibrary();
    TPackageLibrary(const TPackageLibrary&) = delete;
    TPackageLibrary& operator=(const TPackageLibrary&) = delete;

    // False with a message naming the file and the reason (the file cannot be loaded, or an
    // entry point is missing); nothing stays loaded then.
    bool Load(const QString& path, QString& error);
    void Unload();
    bool Loaded() const { return handle_ != nullptr; }

    void Initialize() const { initialize_(); }
    void Finalize() const { finalize_(); }
    void IniProc() const { iniProc_(); }

    // The package beside the running executable.
    static QString DefaultPath();

private:
    using TProc = void (*)();
    bool Resolve(const char* name, TProc& proc, QString& error);

    void* handle_ = nullptr;
    QString path_;
    TProc initialize_ = nullptr;
    TProc finalize_ = nullptr;
    TProc iniProc_ = nullptr;
};
