/*
 * Declares the one-shot command-line options, turns the parsed arguments into a single command and
 * runs it to a process exit code. describe() has to register the options before the command line
 * is parsed, and read() takes its values from the same parser. run() then dispatches on the kind,
 * with backup() choosing between the SQLite and the PostgreSQL writer. Failures come up as an
 * optional text, empty on success, which report() turns into output and a code.
 */
#include "admin/AdminCommand.h"

#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>

#include "admin/Backup.h"
#include "admin/BackupGenerations.h"
#include "admin/CopyToPostgres.h"
#include "admin/HealthCheck.h"
#include "admin/PostgresDump.h"
#include "storage/DatabaseUri.h"

namespace kov::appserver {

namespace {

constexpr int kFailed = 1;
constexpr int kBadTarget = 2;

const QString kCheck = QStringLiteral("check");
const QString kBackup = QStringLiteral("backup");
const QString kBackupKeep = QStringLiteral("backup-keep");
constexpr int kMaxBackupKeep = 1000;
const QString kCopyTo = QStringLiteral("copy-to");

// The failure goes to stderr and the success text to stdout, so a script can tell them apart.
// `done` is ignored when there is a failure, which is why callers may pass an empty text there.
int report(const std::optional<QString>& failure, const QString& done) {
    if (failure) {
        QTextStream(stderr) << *failure << '\n';
        return kFailed;
    }
    QTextStream(stdout) << done << '\n';
    return 0;
}

int refuse(const QString& reason) {
    QTextStream(stderr) << reason << '\n';
    return kBadTarget;
}

}  // namespace

QList<QCommandLineOption> AdminCommand::options() {
    return {
        {kCheck,
         QStringLiteral("Abre o banco de dados, diz se está acessível e com o esquema em dia, e "
                        "sai com 0 (sim) ou 1 (não); para monitoramento.")},
        {kBackup,
         QStringLiteral(
             "Grava uma cópia consistente do banco de dados, mesmo com o servidor em "
             "execução, e sai: de um banco SQLite, uma cópia SQLite; de um banco "
             "PostgreSQL, um arquivo do pg_dump no formato custom (pacote "
             "postgresql-client). DESTINO é o arquivo da cópia ou uma pasta (que existe, "
             "ou terminada em /), onde a cópia recebe um nome com a data e a hora (UTC) "
             "e só as mais recentes ficam (--backup-keep)."),
         QStringLiteral("DESTINO")},
        {kBackupKeep,
         QStringLiteral("Com --backup numa pasta: quantas cópias ficam, as mais recentes "
                        "(padrão: 7); as mais antigas são apagadas depois que a nova está "
                        "completa."),
         QStringLiteral("N"), QStringLiteral("7")},
        {kCopyTo,
         QStringLiteral("Copia todas as tabelas do banco SQLite para o banco PostgreSQL URI, "
                        "confere as contagens e sai."),
         QStringLiteral("URI")},
    };
}

void AdminCommand::describe(QCommandLineParser& parser) {
    parser.addOptions(options());
}

std::variant<AdminCommand, QString> AdminCommand::read(const QCommandLineParser& parser) {
    AdminCommand command;
    int given = 0;
    // Counts each command present and lets the last one overwrite kind and target; the overwritten
    // result is dropped, because a count above one is refused below. --check takes no value, so
    // its target stays empty.
    const auto take = [&](const QString& name, Kind kind) {
        if (!parser.isSet(name)) return;
        ++given;
        command.kind = kind;
        command.target = kind == Kind::Check ? QString() : parser.value(name);
    };
    take(kCheck, Kind::Check);
    take(kBackup, Kind::Backup);
    take(kCopyTo, Kind::CopyTo);
    if (given > 1) return QStringLiteral("Use só um de --check, --backup e --copy-to.");
    bool ok = false;
    // The option's default of 7 makes this parse when --backup-keep is not given. The range is
    // checked whatever the command, so 0, 1001 or a word is refused even beside --check.
    command.backupKeep = parser.value(kBackupKeep).toInt(&ok);
    if (!ok || command.backupKeep < 1 || command.backupKeep > kMaxBackupKeep)
        return QStringLiteral("Valor inválido para --%1: informe um inteiro de 1 a %2.")
            .arg(kBackupKeep)
            .arg(kMaxBackupKeep);
    return command;
}

int AdminCommand::run(const DatabaseUri& database, const PrepareDatabase& prepare) const {
    switch (kind) {
        // Serve is no one-shot command: it leaves the switch and ends in the bad-target code.
        case Kind::Serve:
            break;
        case Kind::Check:
            return HealthCheck::run(database);
        case Kind::Backup:
            return backup(database);
        case Kind::CopyTo: {
            QString reason;
            const std::optional<DatabaseUri> to = DatabaseUri::parse(target, &reason);
            // An unreadable URI or a wrong pair of backends gives code 2 before a connection is
            // tried; from checkTarget() on, failures give code 1.
            if (!to) return refuse(reason);
            if (database.backend() != Backend::Sqlite || to->backend() != Backend::Postgres)
                return refuse(QStringLiteral(
                    "--copy-to copia do banco SQLite (--database) para um banco PostgreSQL."));
            // The order matters: the target must answer before prepare() makes its tables, and the
            // tables must exist before the copy, whose INSERT statements name them.
            if (std::optional<QString> unreachable = CopyToPostgres::checkTarget(target))
                return report(unreachable, QString());
            if (std::optional<QString> failed = prepare(*to)) return report(failed, QString());
            QStringList copied;
            const std::optional<QString> failed =
                CopyToPostgres::run(database.sqlitePath(), target, &copied);
            return report(failed, QStringLiteral("Cópia para %1 concluída.\n%2")
                                      .arg(to->displayText(), copied.join(QLatin1Char('\n'))));
        }
    }
    return kBadTarget;
}

// Settles which file to write, copies, and prunes last: a failed copy returns before an older one
// is deleted.
int AdminCommand::backup(const DatabaseUri& database) const {
    const bool sqlite = database.backend() == Backend::Sqlite;
    const bool folder = BackupGenerations::isFolder(target);
    // mkpath() also succeeds when the folder is already there, so a new path ending in / and an
    // existing folder take the same way.
    if (folder && !QDir().mkpath(target))
        return report(QStringLiteral("Não foi possível criar a pasta %1.").arg(target), {});
    const QString file =
        folder ? BackupGenerations::nextPath(
                     target, sqlite ? QStringLiteral("sqlite") : QStringLiteral("pgdump"))
               : target;
    const std::optional<QString> failed =
        sqlite ? Backup::write(database.sqlitePath(), file) : PostgresDump::write(database, file);
    if (failed) return report(failed, {});
    QString done = QStringLiteral("Cópia gravada em %1.").arg(file);
    if (folder) {
        for (const QString& old : BackupGenerations::prune(target, backupKeep))
            done += QStringLiteral("\nCópia antiga apagada: %1").arg(old);
    }
    return report(std::nullopt, done);
}

}  // namespace kov::appserver
