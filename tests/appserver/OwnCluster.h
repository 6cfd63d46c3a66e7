// A PostgreSQL cluster of a test's own, made by scripts/pg-cluster.sh in a temporary folder, so
// that restarting, crashing or promoting it disturbs no other test. Removed at the end.
#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <optional>

namespace kov::appserver::test {

class OwnCluster {
public:
    OwnCluster();
    ~OwnCluster();
    OwnCluster(const OwnCluster&) = delete;
    OwnCluster& operator=(const OwnCluster&) = delete;

    // The primary's URI; empty when the cluster did not start.
    const QString& uri() const { return m_uri; }
    // pg-cluster.sh `verb` (with `argument`, if any) on this cluster: its output, or null (and
    // a test failure) when it failed.
    std::optional<QByteArray> run(const QString& verb, const QString& argument = {});
    // What psql answers to `sql` on `uri`, unaligned, without headers; null when psql failed.
    static std::optional<QByteArray> query(const QString& uri, const QString& sql);

private:
    QTemporaryDir m_folder;
    QProcessEnvironment m_environment;
    QString m_uri;
};

}  // namespace kov::appserver::test
