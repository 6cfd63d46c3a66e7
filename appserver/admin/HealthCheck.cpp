/*
 * Opens the configured database, verifies its schema, then compares the migration version recorded
 * in it with the newest one this build knows. problemWith stops at the first step that fails and
 * gives its reason, and run turns that into one line of text and the exit status.
 */
#include "admin/HealthCheck.h"

#include <QFileInfo>
#include <QTextStream>

#include "storage/Database.h"
#include "storage/DatabaseUri.h"
#include "storage/Migrations.h"
#include "storage/Schema.h"

namespace kov::appserver {

namespace {

std::optional<QString> problemWith(const DatabaseUri& uri) {
    // Tested before the open, so that a missing path, or one that names a directory, ends here.
    if (uri.backend() == Backend::Sqlite && !QFileInfo(uri.sqlitePath()).isFile())
        return QStringLiteral("o arquivo não existe");
    Database database(uri, QStringLiteral("check"), QStringLiteral("check"));
    std::optional<StoreFailure> failed = database.open();
    if (!failed) failed = Schema::verify(database);
    int version = 0;
    if (!failed) failed = Migrations::recordedVersion(database, &version);
    if (failed) return failed->message;
    // With a latest version of 7, a recorded 6 asks for a start of the server, 8 is reported as
    // newer, and only 7 reaches the success below.
    if (version < Migrations::latestVersion())
        return QStringLiteral(
                   "o esquema está na versão %1 e este servidor usa a %2: inicie o "
                   "servidor para migrá-lo")
            .arg(version)
            .arg(Migrations::latestVersion());
    if (version > Migrations::latestVersion())
        return QStringLiteral("o esquema está na versão %1, mais nova que a deste servidor (%2)")
            .arg(version)
            .arg(Migrations::latestVersion());
    return std::nullopt;
}

}  // namespace

int HealthCheck::run(const DatabaseUri& uri) {
    if (const std::optional<QString> problem = problemWith(uri)) {
        QTextStream(stderr) << QStringLiteral("Banco de dados %1 indisponível: %2\n")
                                   .arg(uri.displayText(), *problem);
        return 1;
    }
    QTextStream(stdout) << QStringLiteral("Banco de dados %1 acessível e com o esquema em dia.\n")
                               .arg(uri.displayText());
    return 0;
}

}  // namespace kov::appserver
