#include "OwnerOnlyFile.h"

#include <QFile>

bool WriteOwnerOnlyFile(const QString& path, const QByteArray& text) {
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFile file(path);
    // Created owner-only, so the text is never readable by others; an existing file keeps its
    // permissions on open, hence the setting after.
    if (!file.open(QIODevice::WriteOnly, ownerOnly)) return false;
    const bool written = file.write(text) == text.size();
    file.close();
    return written && file.setPermissions(ownerOnly);
}
