// The module package as the runner loads it, the way the host does: dlopen the file, Initialize at
// once, Finalize and dlclose at the end. Exports are looked up by their plain names, procedures
// and module variables alike.
#pragma once

#include <QString>

class TPackageModule {
public:
    // Loads and initializes; raises std::runtime_error with the loader's reason.
    explicit TPackageModule(const QString& path);
    // Finalizes and unloads. The host frees every form of the package before this runs.
    ~TPackageModule();
    TPackageModule(const TPackageModule&) = delete;
    TPackageModule& operator=(const TPackageModule&) = delete;

    const QString& Path() const { return path_; }
    // The address of the export, null when the package has none of that name.
    void* Find(const QString& name) const;
    template <class T>
    T* Variable(const QString& name) const {
        return static_cast<T*>(Find(name));
    }
    // Calls an exported procedure without arguments; false when there is none of that name.
    bool Call(const QString& name) const;

private:
    QString path_;
    void* handle_ = nullptr;
};
