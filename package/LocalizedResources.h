// The package's localized resource module: a Qt binary resource file beside the package, named
// after it and the system locale ("Pkg_KOV13000.pt_BR.rcc", else "Pkg_KOV13000.pt.rcc"), else
// after the package's own language, Brazilian Portuguese, which its forms are written in (a
// system left on the C locale, or one in a language no module is made for, then still gets the
// module the installation ships). When one is found its forms take the place of the embedded ones;
// when none is, the embedded forms serve.
#pragma once

#include <QString>
#include <QStringList>

class TLocalizedResources {
public:
    // The files to try, in order, for a module file and a locale name ("pt_BR"): the full
    // locale name first, then its language alone, then the same two for the package's own
    // language.
    static QStringList CandidateFiles(const QString& modulePath, const QString& localeName);

    // Registers the first candidate found under the resource root ":/kov-loc/<module>" and puts
    // its forms first in the form lookup. Returns false when there is none (nothing changes).
    bool Load(const QString& modulePath, const QString& localeName);
    // Undoes Load; harmless when nothing was loaded.
    void Unload();

    const QString& LoadedFile() const { return file_; }

private:
    QString file_;
    QString mapRoot_;
};
