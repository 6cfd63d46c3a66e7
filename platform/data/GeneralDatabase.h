// The host's general database (its shared data module dtmDBGeral): one QtSql connection, used on
// the user-interface thread by the queries of the forms (the operator lookup reads OPERADOR).
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace dtmDBGeral {

// Opens the database, closing the one open before. The address is either
//   "sqlite:PATH"                                   an existing SQLite file (QSQLITE), or
//   "postgresql://user:pass@host:port/db?opt=val"  a PostgreSQL database (QPSQL); the query
//                                                   items become connect options.
// Raises EDatabaseError naming the database (never its password) and the driver's reason when
// the address is not understood, the SQLite file does not exist, or the connection fails.
void Open(const QString& uri);
void Close();
bool IsOpen();
// The open connection; EDatabaseError when none is open.
QSqlDatabase Database();
// The address as it may be shown or logged: the password left out.
QString DisplayName();

}  // namespace dtmDBGeral
