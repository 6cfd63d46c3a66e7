// kov_appserver's settings file: --config FILE, else kov_appserver.conf in the user's
// configuration folder, else /etc/kov13000/kov_appserver.conf. Its keys are the long names of
// ServerOptions; the command line wins over the file.
#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QCommandLineParser;

namespace kov::appserver {

class ConfigFile {
public:
    // --config, in the server's one option table.
    static QList<QCommandLineOption> options();
    static void describe(QCommandLineParser& parser);
    // The arguments to parse: the file's settings (when there is a file) before the command
    // line's. Null, with a Portuguese reason naming the file and line, when the file named by
    // --config cannot be read, or a line holds an unknown key or a bad value.
    static std::optional<QStringList> effectiveArguments(const QCommandLineParser& parsed,
                                                         const QStringList& arguments,
                                                         QString* error);
};

}  // namespace kov::appserver
