// The access token a connection must present when the server runs with a token file.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace kov::appserver {

// Holds only a digest of the token, and compares digests in constant time, so neither the
// token's bytes nor its length leak through timing. The token itself is never logged.
class AccessToken {
public:
    // The file's content with surrounding whitespace removed; null, with a Portuguese reason in
    // `error`, when the file cannot be read, holds no token, or is open to the file's group or
    // to others (as ssh and libpq refuse such key and password files).
    static std::optional<AccessToken> fromFile(const QString& path, QString* error);
    static AccessToken fromText(const QString& token);

    bool matches(const QString& candidate) const;

private:
    explicit AccessToken(QByteArray digest) : m_digest(std::move(digest)) {}
    static QByteArray digest(const QString& text);

    QByteArray m_digest;
};

}  // namespace kov::appserver
