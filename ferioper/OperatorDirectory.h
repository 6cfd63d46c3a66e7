// The operators as the general database (the host's dtmDBGeral, already open) lists them in
// table OPERADOR.
#pragma once

#include <QStringList>

namespace OperatorDirectory {

// The codes of the active operators (IDOPERATIVO 'A'), in code order.
QStringList ActiveOperators();

// The stored codes given, in their order, each once. Raises EDatabaseError naming the first code
// that OPERADOR does not hold.
QStringList Known(const QStringList& codes);

}  // namespace OperatorDirectory
