// Files that hold secrets (the access token, the TLS private key) must be readable and writable
// by their owner only, as ssh and libpq require of key and password files.
#pragma once

#include <QString>
#include <optional>

namespace kov::appserver::SecretFile {

// A Portuguese reason when `path` exists and its group or others may read, write or run it;
// `what` names the file in it ("O arquivo de token", "O arquivo de chave").
std::optional<QString> refuseIfShared(const QString& path, const QString& what);

}  // namespace kov::appserver::SecretFile
