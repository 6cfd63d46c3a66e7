// kov_host: the stand-in for the personnel and payroll application that loads Pkg_KOV13000.
#include <QApplication>
#include <QTextStream>
#include <memory>

#include "Host.h"
#include "HostOptions.h"
#include "HostSession.h"
#include "HostSettingsFile.h"
#include "HostVersion.h"
#include "qt/Translations.h"

namespace {

std::unique_ptr<QCoreApplication> MakeApplication(bool headless, int& argc, char** argv) {
    if (headless) return std::make_unique<QCoreApplication>(argc, argv);
    auto app = std::make_unique<QApplication>(argc, argv);
    QtTranslations::Install();
    return app;
}

}  // namespace

// The command line is read before any application object exists: help and errors need no
// display, and --headless decides which object to create.
int main(int argc, char** argv) {
    THostOptions options;
    QString error;
    const std::optional<QStringList> arguments =
        THostSettingsFile::EffectiveArguments(THostOptions::ArgumentsOf(argc, argv), error);
    if (!arguments) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }
    if (!options.Parse(*arguments, error)) {
        QTextStream(stderr) << error << "\nUse --help para ver as opções.\n";
        return 1;
    }
    if (options.help) {
        QTextStream(stdout) << THostOptions::HelpText() << THostSettingsFile::HelpText();
        return 0;
    }
    if (options.version) {
        QTextStream(stdout) << "kov_host " << HostVersion() << '\n';
        return 0;
    }
    std::unique_ptr<QCoreApplication> app = MakeApplication(options.headless, argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kov_host"));
    THostSession session(options);
    if (!options.tokenFile.isEmpty() && !session.ReadToken(options.tokenFile, error)) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }
    if (!options.tlsCa.isEmpty() && !session.ReadTlsAuthorities(options.tlsCa, error)) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }
    return THost(session, options).Run();
}
