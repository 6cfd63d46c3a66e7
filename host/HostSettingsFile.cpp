/*
 * Merges the settings file into the command line. The file is found and read, its lines are turned
 * into arguments, and these join the typed ones in a single list for the caller to parse.
 */
#include "HostSettingsFile.h"

#include "HostOptions.h"
#include "settings/SettingsArguments.h"
#include "settings/SettingsFile.h"

namespace {

// Tries the arguments on a throwaway THostOptions, so a value from the file is judged by the
// parser that reads the command line and the caller's options stay untouched. Null means accepted.
std::optional<QString> CheckValue(const QStringList& arguments) {
    QString error;
    if (THostOptions().Parse(arguments, error)) return std::nullopt;
    return error;
}

}  // namespace

std::optional<QStringList> THostSettingsFile::EffectiveArguments(const QStringList& arguments,
                                                                 QString& error) {
    using namespace kov::settings;
    const QString path = SettingsFile::find(QStringLiteral("kov_host.conf"));
    // Having no settings file is a normal case, not an error.
    if (path.isEmpty()) return arguments;
    const std::optional<SettingsFile> file = SettingsFile::read(path, &error);
    if (!file) return std::nullopt;
    const OptionTable table{&THostOptions::Describe,
                            {QStringLiteral("help"), QStringLiteral("version"),
                             QStringLiteral("headless"), QStringLiteral("open")},
                            &CheckValue};
    const std::optional<QStringList> fromFile = argumentsFrom(*file, table, &error);
    if (!fromFile) return std::nullopt;
    return withFileFirst(arguments, *fromFile);
}

QString THostSettingsFile::HelpText() {
    return QStringLiteral(
        "\nConfiguração: ~/.config/kov13000/kov_host.conf (ou $XDG_CONFIG_HOME/kov13000/), senão\n"
        "/etc/kov13000/kov_host.conf; linhas \"chave = valor\" com os nomes longos das opções\n"
        "(exceto help, version, headless e open); a linha de comando prevalece.\n");
}
