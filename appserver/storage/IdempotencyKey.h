// A client's key for one save, and what the server records under it: which call it was (the
// method and a hash of its other parameters) and the whole result a success answers.
#pragma once

#include <QByteArray>

namespace kov::appserver {

struct IdempotencyKey {
    QByteArray key;         // 1 to 64 characters, UTF-8
    QByteArray method;      // "SetFeriOper", "SetDtFeriOper"
    QByteArray paramsHash;  // hex SHA-256 of the other parameters' compact JSON
    QByteArray result;      // the compact JSON of the successful result
};

}  // namespace kov::appserver
