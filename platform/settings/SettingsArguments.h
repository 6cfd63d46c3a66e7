// Turns a settings file into the command-line arguments that say the same, so that a program
// reads its settings with the one parser and the one set of checks its command line goes
// through, and options added to that parser later are keys of the file with no change here.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QCommandLineParser;

namespace kov::settings {

class SettingsFile;

struct OptionTable {
    // Adds the options whose long names are the file's keys.
    std::function<void(QCommandLineParser&)> describe;
    // Long names that describe() adds but that are commands, not settings (help, ...).
    QSet<QString> notKeys;
    // A Portuguese reason when the arguments (program name first) hold a bad value.
    std::function<std::optional<QString>(const QStringList&)> check;
};

// "--key value" for an option that takes a value, "--key" for a flag whose value is true
// ("sim", "true", "yes", "1"; "não", "false", "no", "0" leave it out), in the file's order.
// Null, with the reason naming the line, for a key that is not a long option of the table, a
// flag with any other value, or a value that check() refuses.
std::optional<QStringList> argumentsFrom(const SettingsFile& file, const OptionTable& table,
                                         QString* error);

// `arguments` (program name first) with the file's arguments put before the command line's,
// so that an option given in both takes the command line's value.
QStringList withFileFirst(const QStringList& arguments, const QStringList& fileArguments);

}  // namespace kov::settings
