// Unit Orvalo: the host's session, reached by the module through free functions that forward to
// the session the host installed. Each raises EInvalidOperation when no session is installed.
#pragma once

#include <QString>
#include <QVariantList>

class TSession;

namespace Orvalo {

// The host installs its session at start and removes it (nullptr) before it goes away; the
// session is not owned here. The connections to the server follow its Connection() settings
// while it is installed.
void SetSession(TSession* session);
TSession* Session();

QString Operador();
QString NomeOperador();
QString WebURL();
int WebPort();
QString AccessToken();
// The table list as the module builds it, an array of texts ("FERIOPER"); the host receives it
// as a list of names. An entry that is not a text raises EConvertError and refreshes nothing.
void AtualizaLocalCache(const QVariantList& tables);

}  // namespace Orvalo
