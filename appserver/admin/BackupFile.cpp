/*
 * Names the partial copy and moves it into place once it is complete. Permissions are narrowed
 * before the rename, so the copy does not appear under its final name with wider access.
 */
#include "admin/BackupFile.h"

#include <QFile>
#include <cstdio>

namespace kov::appserver {

QString BackupFile::partialOf(const QString& file) {
    return file + QStringLiteral(".parcial");
}

std::optional<QString> BackupFile::publish(const QString& partial, const QString& file) {
    std::optional<QString> failed;
    if (!QFile::setPermissions(partial, QFile::ReadOwner | QFile::WriteOwner))
        failed = QStringLiteral("Não foi possível restringir as permissões de %1.").arg(partial);
    // rename(2) replaces FILE in one step; QFile::rename would refuse an existing FILE.
    if (!failed && std::rename(QFile::encodeName(partial).constData(),
                               QFile::encodeName(file).constData()) != 0)
        failed = QStringLiteral("Não foi possível gravar %1.").arg(file);
    // A successful rename leaves nothing under the partial name, so only a failure needs this.
    if (failed) QFile::remove(partial);
    return failed;
}

}  // namespace kov::appserver
