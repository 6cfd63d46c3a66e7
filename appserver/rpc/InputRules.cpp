// Limits shared by every method that takes a code, a day or a description.
#include "rpc/InputRules.h"

#include "wire/OleDate.h"
#include "wire/OperatorCode.h"
#include "wire/Protocol.h"

namespace kov::appserver {

// An empty result means the code is accepted; otherwise it holds the refusal text.
std::optional<QString> InputRules::checkOperatorCode(const QString& code) {
    if (wire::OperatorCode::isValid(code)) return std::nullopt;
    return QStringLiteral("Código de operador inválido: deve ter exatamente 12 dígitos.");
}

std::optional<QDate> InputRules::day(double oleDate) {
    return wire::OleDate::toWholeDay(oleDate);
}

QString InputRules::invalidDayMessage() {
    return QStringLiteral(
        "Data inválida: informe um dia inteiro, sem hora, entre os anos 100 e 9999.");
}

std::optional<QString> InputRules::checkDescription(const QString& description) {
    // Must come before the length test, which accepts at once: a three-character text with a null
    // inside would pass there.
    if (description.contains(QChar::Null))
        return QStringLiteral("A descrição não pode conter o caractere nulo (U+0000).");
    // toUcs4() joins surrogate pairs, so an emoji stored as two QChars counts as one.
    if (description.toUcs4().size() <= wire::protocol::kDsFeriOperSize) return std::nullopt;
    // The 40 is written out, so it must change together with kDsFeriOperSize.
    return QStringLiteral("A descrição deve ter no máximo 40 caracteres.");
}

}  // namespace kov::appserver
