// A private folder from which a test loads the built package as the host loads it from its own
// folder: with the resource module shipped beside the package, or with the package alone, whose
// built-in forms then serve. What a test sees so depends neither on what the build folder holds
// nor on the locale of the machine it runs on.
#pragma once

#include <QString>
#include <QTemporaryDir>

class TPackageFolder {
public:
    enum class TResources { BuiltIn, Shipped };

    // builtPackage: the package file as built, the shipped resource module beside it. Raises
    // std::runtime_error when the folder cannot be made.
    TPackageFolder(const QString& builtPackage, TResources resources);

    // The package's file in the folder, to load.
    QString PackageFile() const;

private:
    QTemporaryDir dir_;
    QString name_;
};
