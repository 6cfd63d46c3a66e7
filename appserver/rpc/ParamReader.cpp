// Messages read "Parâmetro 2 (dia) de GetPesqOper: esperado ...".
#include "rpc/ParamReader.h"

#include <algorithm>

namespace kov::appserver {

using wire::DateParam;

namespace {

// Counted in Unicode code points, as idempotencyKey() measures with toUcs4(): a character outside
// the BMP takes two units of a QString but counts once.
constexpr qsizetype kMaxKeyCharacters = 64;

// C0, DEL and C1: text that not every database keeps as sent (PostgreSQL's ends at a NUL).
bool hasControlCharacter(const QString& text) {
    // The control characters all lie in the BMP, so testing single UTF-16 units misses none; a
    // surrogate half has a category of its own and passes.
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.category() == QChar::Other_Control; });
}

}  // namespace

ParamReader::ParamReader(const QString& method, const QJsonArray& params, qsizetype arity)
    : ParamReader(method, params, arity, params.size() == arity) {}

// Both counts pass: with an arity of 2, two parameters mean no key, and of three the one at index
// 2 is the key. Its content is checked only when idempotencyKey() is called.
ParamReader::ParamReader(const QString& method, const QJsonArray& params, qsizetype arity,
                         OptionalKey)
    : ParamReader(method, params, arity, params.size() == arity || params.size() == arity + 1) {}

ParamReader::ParamReader(const QString& method, const QJsonArray& params, qsizetype arity,
                         bool countOk)
    : m_method(method), m_params(params), m_arity(arity) {
    if (countOk) return;
    m_error = wire::RpcError(wire::ErrorCode::InvalidParams,
                             QStringLiteral("%1 espera %2 parâmetro(s), mas recebeu %3.")
                                 .arg(method)
                                 .arg(arity)
                                 .arg(params.size()));
}

QString ParamReader::text(qsizetype index, const QString& label) {
    if (m_error) return {};
    const QJsonValue value = m_params.at(index);
    if (!value.isString()) reject(index, label, QStringLiteral("um texto"));
    // reject() does not leave the method; for a value that is no text, toString() converts nothing
    // and gives an empty string.
    return value.toString();
}

double ParamReader::date(qsizetype index, const QString& label) {
    return readDate(index, label, DateParam::Passing::ByValue);
}

double ParamReader::dateRef(qsizetype index, const QString& label) {
    return readDate(index, label, DateParam::Passing::ByReference);
}

QJsonValue ParamReader::object(qsizetype index, const QString& label) {
    if (m_error) return {};
    const QJsonValue value = m_params.at(index);
    if (!value.isObject()) reject(index, label, QStringLiteral("um objeto"));
    // A value of the wrong type is returned as it came, so the caller must look at error() before
    // using it.
    return value;
}

std::optional<QString> ParamReader::idempotencyKey() {
    if (m_error || m_params.size() <= m_arity) return std::nullopt;
    const QJsonValue value = m_params.at(m_arity);
    const qsizetype characters = value.toString().toUcs4().size();
    // A value that is no text has a count of 0 above, so a JSON null in the key's place is
    // rejected, not taken as absent.
    if (!value.isString() || characters < 1 || characters > kMaxKeyCharacters) {
        reject(m_arity, QStringLiteral("chave de idempotência"),
               QStringLiteral("um texto de 1 a %1 caracteres").arg(kMaxKeyCharacters));
        return std::nullopt;
    }
    if (hasControlCharacter(value.toString())) {
        reject(m_arity, QStringLiteral("chave de idempotência"),
               QStringLiteral("um texto sem caracteres de controle"));
        return std::nullopt;
    }
    return value.toString();
}

QJsonArray ParamReader::paramsWithoutKey() const {
    // Works on a copy: m_params keeps the key, so idempotencyKey() can still be called afterwards.
    QJsonArray params = m_params;
    while (params.size() > m_arity) params.removeLast();
    return params;
}

double ParamReader::readDate(qsizetype index, const QString& label, DateParam::Passing passing) {
    // A refused date also returns 0, so only error() tells it from a date whose number is 0.
    if (m_error) return 0;
    const std::optional<double> value = DateParam::fromJson(m_params.at(index), passing);
    if (value) return *value;
    reject(index, label,
           passing == DateParam::Passing::ByValue
               ? QStringLiteral("uma data {\"date\": número}")
               : QStringLiteral("uma data por referência {\"dateRef\": número}"));
    return 0;
}

void ParamReader::reject(qsizetype index, const QString& label, const QString& expected) {
    // The last three texts go in through one arg() call, so a "%1" inside a label is not taken for
    // a place to fill.
    m_error = wire::RpcError(wire::ErrorCode::InvalidParams,
                             QStringLiteral("Parâmetro %1 (%2) de %3: esperado %4.")
                                 .arg(index + 1)
                                 .arg(label, m_method, expected));
}

}  // namespace kov::appserver
