#include "admin/AdminCommand.h"

#include <QCommandLineParser>
#include <QTextStream>

#include "admin/Backup.h"
#include "admin/CopyToPostgres.h"
#include "admin/HealthCheck.h"
#include "storage/DatabaseUri.h"

namespace kov::appserver {

namespace {

constexpr int kFailed = 1;
constexpr int kBadTarget = 2;

const QString kCheck = QStringLiteral("check");
const QString kBackup = QStringLiteral("backup");
const QString kCopyTo = QStringLiteral("copy-to");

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

void AdminCommand::describe(QCommandLineParser& parser) {
    parser.addOptions({
        {kCheck,
         QStringLiteral("Abre o banco de dados, diz se está acessível e com o esquema em dia, e "
                        "sai com 0 (sim) ou 1 (não); para monitoramento.")},
        {kBackup,
         QStringLiteral("Grava uma cópia consistente do banco SQLite em ARQUIVO, mesmo com o "
                        "servidor em execução, e sai."),
         QStringLiteral("ARQUIVO")},
        {kCopyTo,
         QStringLiteral("Copia todas as tabelas do banco SQLite para o banco PostgreSQL URI, "
                        "confere as contagens e sai."),
         QStringLiteral("URI")},
    });
}

std::variant<AdminCommand, QString> AdminCommand::read(const QCommandLineParser& parser) {
    AdminCommand command;
    int given = 0;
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
    return command;
}

int AdminCommand::run(const DatabaseUri& database, const PrepareDatabase& prepare) const {
    switch (kind) {
        case Kind::Serve:
            break;
        case Kind::Check:
            return HealthCheck::run(database);
        case Kind::Backup:
            if (database.backend() != Backend::Sqlite)
                return refuse(
                    QStringLiteral("--backup copia um banco SQLite; para PostgreSQL use pg_dump."));
            return report(Backup::write(database.sqlitePath(), target),
                          QStringLiteral("Cópia gravada em %1.").arg(target));
        case Kind::CopyTo: {
            QString reason;
            const std::optional<DatabaseUri> to = DatabaseUri::parse(target, &reason);
            if (!to) return refuse(reason);
            if (database.backend() != Backend::Sqlite || to->backend() != Backend::Postgres)
                return refuse(QStringLiteral(
                    "--copy-to copia do banco SQLite (--database) para um banco PostgreSQL."));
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

}  // namespace kov::appserver
