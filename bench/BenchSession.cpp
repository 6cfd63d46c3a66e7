/*
 * Answers the session's questions with fixed values and turns a cache refresh into a running total
 * of the table names passed.
 */
#include "BenchSession.h"

namespace kov::bench {

QString BenchSession::Operador() const {
    return QStringLiteral("000000000001");
}

QString BenchSession::NomeOperador() const {
    return QStringLiteral("Operador de Desempenho");
}

QString BenchSession::WebURL() const {
    return QStringLiteral("127.0.0.1");
}

void BenchSession::AtualizaLocalCache(const QStringList& tables) {
    m_refreshes += tables.size();
}

}  // namespace kov::bench
