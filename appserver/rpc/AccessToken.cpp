// SHA-256 digests compared with an accumulated XOR: the loop never exits early.
#include "rpc/AccessToken.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>

#include "base/SecretFile.h"
#include "wire/OperatorCode.h"

namespace kov::appserver {

namespace {

// A word of the file that is an operator's code: up to twelve digits, zeros on the left optional.
bool namesOperator(const QString& word) {
    // Padding comes first because isValid() is asked about the stored form: a word such as "12" is
    // judged with its zeros on the left.
    return wire::OperatorCode::isValid(wire::OperatorCode::padded(word));
}

// Both arguments must have the same length, since the loop runs over `a` and indexes `b`; two
// SHA-256 digests always do, at 32 bytes each. A differing bit stays set in `difference` through
// the later ORs, so one mismatch anywhere gives false.
bool sameDigest(const QByteArray& a, const QByteArray& b) {
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return difference == 0;
}

// Like the other reasons of fromFileText(), this is a predicate without a subject: fromFile() puts
// "O arquivo de token" and the path before it.
QString tooShort(qsizetype line) {
    return QStringLiteral(
               "tem na linha %1 um token de menos de %2 caracteres; gere um token longo, por "
               "exemplo com: openssl rand -base64 32")
        .arg(line)
        .arg(AccessToken::kMinimumLength);
}

}  // namespace

std::optional<AccessToken> AccessToken::fromFile(const QString& path, QString* error) {
    // Refused before the file is opened, so a token that others could have read is not accepted
    // even when well formed.
    if (std::optional<QString> shared =
            SecretFile::refuseIfShared(path, QStringLiteral("O arquivo de token"))) {
        if (error) *error = *shared;
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("Não foi possível ler o arquivo de token %1.").arg(path);
        return std::nullopt;
    }
    QString reason;
    std::optional<AccessToken> token = fromFileText(QString::fromUtf8(file.readAll()), &reason);
    if (!token && error) *error = QStringLiteral("O arquivo de token %1 %2").arg(path, reason);
    return token;
}

// A file of one line that is not a pair is one bare token, blanks inside included, as files
// were read before tokens named operators.
std::optional<AccessToken> AccessToken::fromFileText(const QString& text, QString* error) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Splitting at the line feed alone also serves files with CRLF ends, as the carriage return
    // left over counts as a blank in the split into words.
    const QStringList lines = text.trimmed().split(u'\n');
    if (lines.size() == 1 && !lines.first().isEmpty()) {
        const QStringList words = lines.first().split(blanks, Qt::SkipEmptyParts);
        // A single line leaves this block only as a pair, to be read by the loop below. "abc 12"
        // is two words with a code second, so it is a pair; "abc def ghi" stays one token, and its
        // length is that of the whole line.
        if (words.size() != 2 || !namesOperator(words.at(1))) {
            if (lines.first().size() >= kMinimumLength) return fromText(lines.first());
            if (error) *error = tooShort(1);
            return std::nullopt;
        }
    }
    QList<Entry> entries;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringList words = lines.at(i).split(blanks, Qt::SkipEmptyParts);
        if (words.isEmpty()) continue;
        const bool pair = words.size() == 2 && namesOperator(words.at(1));
        // Duplicates are found by digest, since entries keep no token text. A repeated token could
        // be tied to two operators, leaving operatorOf() with two answers for one candidate.
        const QByteArray tokenDigest = digest(words.first());
        const bool repeated = std::any_of(entries.cbegin(), entries.cend(),
                                          [&](const Entry& e) { return e.digest == tokenDigest; });
        if ((words.size() != 1 && !pair) || repeated) {
            if (error)
                *error = QStringLiteral(
                             "tem na linha %1 algo que não é \"token\" nem \"token "
                             "código-do-operador\" (código de até 12 dígitos), ou um token "
                             "repetido.")
                             .arg(i + 1);
            return std::nullopt;
        }
        if (words.first().size() < kMinimumLength) {
            if (error) *error = tooShort(i + 1);
            return std::nullopt;
        }
        // An empty code marks a bare token; operatorOf() hands it on as a match without an
        // operator.
        entries.append({tokenDigest, pair ? wire::OperatorCode::padded(words.at(1)) : QString()});
    }
    // An empty file reaches this point: its text splits into one empty line, which the loop skips.
    if (entries.isEmpty()) {
        if (error) *error = QStringLiteral("está vazio.");
        return std::nullopt;
    }
    return AccessToken(std::move(entries));
}

// Applies no minimum length; fromFileText() checks that before calling.
AccessToken AccessToken::fromText(const QString& token) {
    return AccessToken(QList<Entry>{{digest(token), QString()}});
}

std::optional<QString> AccessToken::operatorOf(const QString& candidate) const {
    const QByteArray other = digest(candidate);
    // Two levels of answer: null means no token matched, while an empty string means one did and
    // names nobody. Callers must test the optional, not the text. The loop has no break, so its
    // length does not depend on which entry matched.
    std::optional<QString> found;
    for (const Entry& entry : m_entries) {
        if (sameDigest(entry.digest, other)) found = entry.operatorCode;
    }
    return found;
}

QByteArray AccessToken::digest(const QString& text) {
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
}

}  // namespace kov::appserver
