/*
 * Looks at a file's permission bits and words a refusal when they give access to anyone but its
 * owner.
 */
#include "base/SecretFile.h"

#include <QFile>

namespace kov::appserver::SecretFile {

std::optional<QString> refuseIfShared(const QString& path, const QString& what) {
    constexpr QFileDevice::Permissions kShared = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                 QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                 QFileDevice::WriteOther | QFileDevice::ExeOther;
    QFile file(path);
    // A missing file passes, so its absence is the caller's to handle. Mode 640 is refused for the
    // group's read bit.
    if (!file.exists() || !(file.permissions() & kShared)) return std::nullopt;
    return QStringLiteral(
               "%1 %2 pode ser lido ou alterado por outros usuários; restrinja o acesso ao dono "
               "do arquivo (chmod 600 %2).")
        .arg(what, path);
}

}  // namespace kov::appserver::SecretFile
