// The access token a connection must present when the server runs with a token file.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace kov::appserver {

// Holds only digests of the tokens, and compares digests in constant time, so neither a
// token's bytes nor its length leak through timing. A token itself is never logged.
//
// The file holds one bare token (its whole content, surrounding whitespace removed), or lines
// "token operator-code", one per line, which tie each token to an operator (codes of up to 12
// digits, padded as stored); blank lines are skipped, and a line with a token alone ties it to
// no operator.
class AccessToken {
public:
    // A file's token shorter than this is refused: 32 characters of `openssl rand -base64 32`
    // carry 192 bits, which no rate of guessing can find.
    static constexpr qsizetype kMinimumLength = 32;

    // Null, with a Portuguese reason in `error`, when the file cannot be read, holds no token,
    // has a line of another form or a token shorter than kMinimumLength (its line number is
    // given, never its text), or is open to the file's group or to others (as ssh and libpq
    // refuse such key and password files).
    static std::optional<AccessToken> fromFile(const QString& path, QString* error);
    static std::optional<AccessToken> fromFileText(const QString& text, QString* error);
    static AccessToken fromText(const QString& token);

    bool matches(const QString& candidate) const { return operatorOf(candidate).has_value(); }
    // The operator tied to the token the candidate matches (empty for a bare token); null when it
    // matches none. Every entry is compared, whichever matches.
    std::optional<QString> operatorOf(const QString& candidate) const;

private:
    struct Entry {
        QByteArray digest;
        QString operatorCode;
    };
    explicit AccessToken(QList<Entry> entries) : m_entries(std::move(entries)) {}
    static QByteArray digest(const QString& text);

    QList<Entry> m_entries;
};

}  // namespace kov::appserver
