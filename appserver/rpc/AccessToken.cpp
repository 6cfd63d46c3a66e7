// SHA-256 digests compared with an accumulated XOR: the loop never exits early.
#include "rpc/AccessToken.h"

#include <QCryptographicHash>
#include <QFile>

namespace kov::appserver {

std::optional<AccessToken> AccessToken::fromFile(const QString& path, QString* error) {
    QFile file(path);
    constexpr QFileDevice::Permissions kShared =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (file.exists() && (file.permissions() & kShared)) {
        if (error) {
            *error = QStringLiteral(
                         "O arquivo de token %1 pode ser lido ou alterado por outros usuários; "
                         "restrinja o acesso ao dono do arquivo (chmod 600 %1).")
                         .arg(path);
        }
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("Não foi possível ler o arquivo de token %1.").arg(path);
        return std::nullopt;
    }
    const QString token = QString::fromUtf8(file.readAll()).trimmed();
    if (token.isEmpty()) {
        if (error) *error = QStringLiteral("O arquivo de token %1 está vazio.").arg(path);
        return std::nullopt;
    }
    return fromText(token);
}

AccessToken AccessToken::fromText(const QString& token) {
    return AccessToken(digest(token));
}

bool AccessToken::matches(const QString& candidate) const {
    const QByteArray other = digest(candidate);
    unsigned char difference = 0;
    for (qsizetype i = 0; i < m_digest.size(); ++i) {
        difference |= static_cast<unsigned char>(m_digest.at(i) ^ other.at(i));
    }
    return difference == 0;
}

QByteArray AccessToken::digest(const QString& text) {
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
}

}  // namespace kov::appserver
