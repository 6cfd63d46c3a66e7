// Backups into a folder: each copy gets a name of its own, kov13000-AAAAMMDDTHHMMSSZ.sqlite (or
// .pgdump for pg_dump's format), in UTC so that the names sort by age whatever the clock's zone,
// and only the newest copies are kept.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace kov::appserver {

class BackupGenerations {
public:
    // A destination that names a folder: one that exists, or a path that ends in '/'.
    static bool isFolder(const QString& destination);
    // The new copy's path in `folder` for a copy taken now.
    static QString nextPath(const QString& folder, const QString& extension);
    // Removes the oldest copies of `folder` (of any extension) beyond the `keep` newest; returns
    // the ones it removed. Files of other names are never touched.
    static QStringList prune(const QString& folder, int keep);
};

}  // namespace kov::appserver
