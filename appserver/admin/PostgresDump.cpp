/*
 * Dumps the database with pg_dump into a partial file, has pg_restore list it as a check, and only
 * then publishes it under the final name. connectionString splits the URI's settings into a
 * connection text and a password, and run starts each tool and turns its failure into a message.
 * When either tool fails, the partial file is removed and publish is not reached.
 */
#include "admin/PostgresDump.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include "admin/BackupFile.h"
#include "storage/DatabaseUri.h"

namespace kov::appserver {

namespace {

// libpq's "keyword='value'" form, which takes any value once ' and \ are escaped.
QString connectionString(const DatabaseUri& database, QByteArray* password) {
    QStringList pairs;
    for (const auto& [keyword, value] : database.libpqKeywords()) {
        // Handed back separately because the returned text becomes a process argument, which
        // process listings can show.
        if (keyword == "password") {
            *password = value;
            continue;
        }
        QString quoted = QString::fromUtf8(value);
        // Backslashes go first: escaping a quote adds a backslash, which a later pass would
        // double. The value a'b\c becomes a\'b\\c.
        quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        quoted.replace(QLatin1Char('\''), QStringLiteral("\\'"));
        pairs << QStringLiteral("%1='%2'").arg(QString::fromUtf8(keyword), quoted);
    }
    return pairs.join(QLatin1Char(' '));
}

// The program's standard error when it fails; nothing when it succeeds.
std::optional<QString> run(const QString& program, const QStringList& arguments,
                           const QByteArray& password) {
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return QStringLiteral("%1 não foi encontrado: instale o pacote postgresql-client.")
            .arg(program);
    QProcess process;
    if (!password.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PGPASSWORD"), QString::fromUtf8(password));
        process.setProcessEnvironment(environment);
    }
    // pg_restore --list prints the archive's contents; only the exit code matters here, so the
    // output is dropped instead of being buffered in memory.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(path, arguments);
    // A dump lasts as long as the database is large: no time limit of its own.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return QStringLiteral("%1 falhou: %2")
            .arg(program, QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
    return std::nullopt;
}

}  // namespace

std::optional<QString> PostgresDump::write(const DatabaseUri& database, const QString& file) {
    const QString partial = BackupFile::partialOf(file);
    QFile::remove(partial);
    QByteArray password;
    const QString connection = connectionString(database, &password);
    std::optional<QString> failed =
        run(QStringLiteral("pg_dump"),
            {QStringLiteral("--format=custom"), QStringLiteral("--file=") + partial,
             QStringLiteral("--dbname=") + connection},
            password);
    // Listing reads only the file, so it takes no connection and no password.
    if (!failed)
        failed = run(QStringLiteral("pg_restore"), {QStringLiteral("--list"), partial}, {});
    if (failed) {
        QFile::remove(partial);
        return failed;
    }
    return BackupFile::publish(partial, file);
}

}  // namespace kov::appserver
