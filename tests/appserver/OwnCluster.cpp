/*
 * Drives the cluster script and psql as child processes and blocks until each ends. Construction
 * opens the temporary folder to other users, puts its path into the environment and only then
 * starts the cluster; later verbs use that same environment. Destruction stops the cluster first
 * and leaves the folder to its own member.
 */
#include "OwnCluster.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

namespace kov::appserver::test {

OwnCluster::OwnCluster() {
    // The cluster runs as another user when the test runs as root: it must reach its folder.
    QFile::setPermissions(m_folder.path(),
                          QFile::permissions(m_folder.path()) | QFile::ExeOther | QFile::ReadOther);
    m_environment = QProcessEnvironment::systemEnvironment();
    m_environment.insert("KOV_PG_DIR", m_folder.filePath("pg"));
    // A failed start has already been reported by run(); the empty array then leaves the URI
    // empty.
    m_uri = QString::fromUtf8(run("start").value_or(QByteArray())).trimmed();
}

OwnCluster::~OwnCluster() {
    run("stop");
}

std::optional<QByteArray> OwnCluster::run(const QString& verb, const QString& argument) {
    QProcess script;
    script.setProcessEnvironment(m_environment);
    QStringList arguments{verb};
    if (!argument.isEmpty()) arguments << argument;
    script.start(QStringLiteral(KOV_PG_CLUSTER_SCRIPT), arguments);
    script.waitForFinished(60000);
    if (script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0) {
        ADD_FAILURE() << "pg-cluster.sh " << arguments.join(' ').toStdString() << ": "
                      << script.readAllStandardError().toStdString();
        return std::nullopt;
    }
    return script.readAllStandardOutput();
}

std::optional<QByteArray> OwnCluster::query(const QString& uri, const QString& sql) {
    QProcess psql;
    // -X keeps a personal psqlrc from changing the output. Unlike run(), a failure here is not a
    // test failure, so a caller may ask a server that is down.
    psql.start("psql", {"-X", "-v", "ON_ERROR_STOP=1", "-tAc", sql, uri});
    if (!psql.waitForFinished(30000) || psql.exitStatus() != QProcess::NormalExit ||
        psql.exitCode() != 0)
        return std::nullopt;
    return psql.readAllStandardOutput();
}

}  // namespace kov::appserver::test
