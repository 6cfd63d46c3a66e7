/*
 * Rewrites the lines of a settings file as the arguments a user would type. For each line
 * argumentsFrom probes a parser to learn whether the key is unknown, a flag or an option with a
 * value, and stops at the first line it cannot accept. withFileFirst then merges the result into
 * the real command line.
 */
#include "settings/SettingsArguments.h"

#include <QCommandLineParser>

#include "settings/SettingsFile.h"

namespace kov::settings {

namespace {

enum class OptionShape { Unknown, Flag, WithValue };

// Asks the parser itself: a lone "--key" is unknown, complete (a flag), or missing its value.
OptionShape shapeOf(const OptionTable& table, const QString& key) {
    // One-letter keys are turned down before the parser is asked, because it would also accept
    // "--v" for a short option v.
    if (key.size() < 2 || key.startsWith(QLatin1Char('-')) || table.notKeys.contains(key))
        return OptionShape::Unknown;
    QCommandLineParser parser;
    table.describe(parser);
    if (parser.parse({QStringLiteral("settings"), QStringLiteral("--") + key}))
        return OptionShape::Flag;
    return parser.unknownOptionNames().isEmpty() ? OptionShape::WithValue : OptionShape::Unknown;
}

std::optional<bool> flagValue(const QString& value) {
    static const QStringList yes{"sim", "true", "yes", "1"};
    static const QStringList no{"não", "nao", "false", "no", "0"};
    // Lower-casing lets "SIM" and "Não" match. An empty value is in neither list, so a flag
    // written as "key =" is reported as an error.
    if (yes.contains(value.toLower())) return true;
    if (no.contains(value.toLower())) return false;
    return std::nullopt;
}

}  // namespace

std::optional<QStringList> argumentsFrom(const SettingsFile& file, const OptionTable& table,
                                         QString* error) {
    QStringList arguments;
    for (const SettingLine& line : file.lines()) {
        const QString option = QStringLiteral("--") + line.key;
        switch (shapeOf(table, line.key)) {
            case OptionShape::Unknown:
                *error =
                    file.lineError(line, QStringLiteral("chave desconhecida: %1").arg(line.key));
                return std::nullopt;
            case OptionShape::Flag: {
                const std::optional<bool> set = flagValue(line.value);
                if (!set) {
                    *error = file.lineError(
                        line,
                        QStringLiteral("valor inválido para %1: use sim ou não.").arg(line.key));
                    return std::nullopt;
                }
                // A false flag adds nothing, so it cannot cancel the same flag given on the
                // command line.
                if (*set) arguments << option;
                break;
            }
            case OptionShape::WithValue: {
                // Each setting is checked by itself so that the reason can be tied to its line.
                // check() must therefore accept a lone option, and a conflict between two lines
                // does not show here.
                const QStringList alone{QStringLiteral("settings"), option, line.value};
                if (std::optional<QString> reason = table.check(alone)) {
                    *error = file.lineError(line, *reason);
                    return std::nullopt;
                }
                arguments << option << line.value;
                break;
            }
        }
    }
    return arguments;
}

QStringList withFileFirst(const QStringList& arguments, const QStringList& fileArguments) {
    if (arguments.isEmpty()) return fileArguments;
    // The parser's value() returns the last value given, so order decides. File arguments "--port
    // 1" and a command line "prog --port 2" join as "prog --port 1 --port 2", and 2 wins.
    return QStringList{arguments.first()} + fileArguments + arguments.mid(1);
}

}  // namespace kov::settings
