// The administrator's one-shot commands of kov_appserver: --check, --backup DESTINATION (with
// --backup-keep N) and --copy-to URI. They work on the database the settings name and exit; none
// of them is a key of the settings file.
#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <variant>

class QCommandLineParser;

namespace kov::appserver {

class DatabaseUri;

struct AdminCommand {
    enum class Kind { Serve, Check, Backup, CopyTo };
    Kind kind = Kind::Serve;
    QString target;      // the backup's file or folder, or the PostgreSQL URI to copy to
    int backupKeep = 7;  // copies kept in a backup folder

    // The commands and their own options, in the server's one option table.
    static QList<QCommandLineOption> options();
    static void describe(QCommandLineParser& parser);
    // A Portuguese reason when more than one command is given.
    static std::variant<AdminCommand, QString> read(const QCommandLineParser& parser);

    // Creates the tables of a database the way the server does at start.
    using PrepareDatabase = std::function<std::optional<QString>(const DatabaseUri&)>;
    // The process exit code: 0 done, 1 failed (the reason on stderr), 2 a bad target.
    int run(const DatabaseUri& database, const PrepareDatabase& prepare) const;

private:
    int backup(const DatabaseUri& database) const;
};

}  // namespace kov::appserver
