/*
 * Reads operator codes from the general database, whose connection has to be open already. Both
 * lookups go through Run, which binds the values and turns a failed statement into EDatabaseError,
 * so the callers handle rows alone.
 */
#include "OperatorDirectory.h"

#include <QSqlError>
#include <QSqlQuery>

#include "core/Exceptions.h"
#include "data/GeneralDatabase.h"

namespace OperatorDirectory {

namespace {

// Values bind by position: the list must follow the order of the ? marks in the statement.
QSqlQuery Run(const QString& sql, const QVariantList& values = {}) {
    QSqlQuery query(dtmDBGeral::Database());
    query.prepare(sql);
    for (const QVariant& value : values) query.addBindValue(value);
    if (!query.exec())
        throw EDatabaseError(
            QStringLiteral("Não foi possível ler os operadores no banco de dados geral: %1")
                .arg(query.lastError().text()));
    return query;
}

}  // namespace

QStringList ActiveOperators() {
    QSqlQuery query =
        Run(QStringLiteral("SELECT CDOPERADOR FROM OPERADOR WHERE IDOPERATIVO = 'A' "
                           "ORDER BY CDOPERADOR"));
    QStringList codes;
    while (query.next()) codes << query.value(0).toString();
    return codes;
}

QStringList Known(const QStringList& codes) {
    QStringList known;
    for (const QString& code : codes) {
        // Tested before the query, so a repeated code costs no second lookup: A, B, A runs two
        // queries and gives A, B.
        if (known.contains(code)) continue;
        if (!Run(QStringLiteral("SELECT 1 FROM OPERADOR WHERE CDOPERADOR = ?"), {code}).next())
            throw EDatabaseError(
                QStringLiteral("O operador %1 não está cadastrado no banco de dados geral (%2).")
                    .arg(code, dtmDBGeral::DisplayName()));
        known << code;
    }
    return known;
}

}  // namespace OperatorDirectory
