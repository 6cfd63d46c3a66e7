/*
 * Names time-stamped copies in a folder and deletes the surplus. nextPath() and the pattern in
 * copyName() must agree: prune() passes over a name the pattern does not match, so a change to one
 * needs the same change in the other.
 */
#include "admin/BackupGenerations.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace kov::appserver {

namespace {

const QRegularExpression& copyName() {
    static const QRegularExpression name(
        QStringLiteral("^kov13000-\\d{8}T\\d{6}Z\\.(sqlite|pgdump)$"));
    return name;
}

}  // namespace

bool BackupGenerations::isFolder(const QString& destination) {
    return destination.endsWith(QLatin1Char('/')) || QFileInfo(destination).isDir();
}

QString BackupGenerations::nextPath(const QString& folder, const QString& extension) {
    const QString stamp =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    return QDir(folder).filePath(QStringLiteral("kov13000-%1.%2").arg(stamp, extension));
}

QStringList BackupGenerations::prune(const QString& folder, int keep) {
    // The fixed-width time stamp follows the same prefix in every name: name order is age order.
    QStringList copies;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name))
        if (copyName().match(name).hasMatch()) copies << name;
    QStringList removed;
    // With 9 copies and a keep of 7, `at` takes 0 and 1, the two oldest; with 7 or fewer the loop
    // does not run.
    for (qsizetype at = 0; at + keep < copies.size(); ++at) {
        const QString path = QDir(folder).filePath(copies.at(at));
        // A copy that cannot be deleted is left out of the result, and the loop goes on.
        if (QFile::remove(path)) removed << path;
    }
    return removed;
}

}  // namespace kov::appserver
