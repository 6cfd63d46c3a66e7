// Reads a method's positional parameters, checking their count and JSON types.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <optional>

#include "wire/DateParam.h"
#include "wire/RpcError.h"

namespace kov::appserver {

// The first problem found becomes an InvalidParams error naming the method and the parameter
// (1-based, with its label); later reads then return empty values. A wrong count is found
// before any read.
//
//     ParamReader params("GetPesqOper", request.params(), 2);
//     const QString code = params.text(0, "código do operador");
//     const double day = params.date(1, "dia");
//     if (params.error()) return *params.error();
class ParamReader {
public:
    ParamReader(const QString& method, const QJsonArray& params, qsizetype arity);
    // Also accepts one more parameter after the `arity` ones: an idempotency key.
    enum class OptionalKey { Accepted };
    ParamReader(const QString& method, const QJsonArray& params, qsizetype arity, OptionalKey);

    QString text(qsizetype index, const QString& label);
    double date(qsizetype index, const QString& label);
    double dateRef(qsizetype index, const QString& label);
    QJsonValue object(qsizetype index, const QString& label);
    // The optional last parameter: null when absent; a text of 1 to 64 characters otherwise.
    std::optional<QString> idempotencyKey();
    // The parameters before the key, as the key's record compares them.
    QJsonArray paramsWithoutKey() const;

    const std::optional<wire::RpcError>& error() const { return m_error; }

private:
    ParamReader(const QString& method, const QJsonArray& params, qsizetype arity, bool countOk);
    double readDate(qsizetype index, const QString& label, wire::DateParam::Passing passing);
    void reject(qsizetype index, const QString& label, const QString& expected);

    QString m_method;
    QJsonArray m_params;
    qsizetype m_arity;
    std::optional<wire::RpcError> m_error;
};

}  // namespace kov::appserver
