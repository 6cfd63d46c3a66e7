/*
 * Folds an optional settings file into the arguments typed on the command line, so that both are
 * parsed as one list. The caller parses once to learn whether --config was given, passes that
 * parser to effectiveArguments(), and then parses the list it returns. The settings table points
 * at ServerOptions::describe for its keys and at checkValue() for judging values.
 */
#include "ConfigFile.h"

#include <QCommandLineParser>

#include "ServerOptions.h"
#include "settings/SettingsArguments.h"
#include "settings/SettingsFile.h"
#include "storage/DatabaseUri.h"

namespace kov::appserver {

namespace {

const QString kConfigOption = QStringLiteral("config");

// A value is bad when ServerOptions refuses it, or when it names a database that cannot be.
std::optional<QString> checkValue(const QStringList& arguments) {
    QCommandLineParser parser;
    ServerOptions::describe(parser);
    // parse() reports an error by returning false, where process() would end the program.
    if (!parser.parse(arguments)) return parser.errorText();
    const std::variant<ServerOptions, QString> read = ServerOptions::read(parser);
    if (const QString* reason = std::get_if<QString>(&read)) return *reason;
    QString reason;
    // ServerOptions::read() stores the database text even when it does not parse, so a malformed
    // URI is caught here.
    if (!DatabaseUri::parse(std::get<ServerOptions>(read).database, &reason)) return reason;
    return std::nullopt;
}

}  // namespace

QList<QCommandLineOption> ConfigFile::options() {
    return {
        {kConfigOption,
         QStringLiteral("Arquivo de configuração (padrão: "
                        "~/.config/kov13000/kov_appserver.conf, senão "
                        "/etc/kov13000/kov_appserver.conf). Linhas \"chave = valor\" "
                        "com os nomes longos das opções; a linha de comando prevalece."),
         QStringLiteral("ARQUIVO")},
    };
}

void ConfigFile::describe(QCommandLineParser& parser) {
    parser.addOptions(options());
}

std::optional<QStringList> ConfigFile::effectiveArguments(const QCommandLineParser& parsed,
                                                          const QStringList& arguments,
                                                          QString* error) {
    const QString path = parsed.isSet(kConfigOption)
                             ? parsed.value(kConfigOption)
                             : settings::SettingsFile::find(QStringLiteral("kov_appserver.conf"));
    // With neither --config nor a file found, the command line stands alone.
    if (path.isEmpty()) return arguments;
    const std::optional<settings::SettingsFile> file = settings::SettingsFile::read(path, error);
    if (!file) return std::nullopt;
    const settings::OptionTable table{&ServerOptions::describe, {}, &checkValue};
    const std::optional<QStringList> fromFile = settings::argumentsFrom(*file, table, error);
    if (!fromFile) return std::nullopt;
    // QCommandLineParser::value() returns the last value given, so a typed option beats the file's
    // only while the file's come first.
    return settings::withFileFirst(arguments, *fromFile);
}

}  // namespace kov::appserver
