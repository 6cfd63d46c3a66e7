// Runs one of the scripts in tests/appserver/scripts/ with Debian's own Python (/usr/bin/python3,
// which sees Debian's python3-* packages), the input on its standard input, and gives its JSON
// output; an independent reader of what the server wrote.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace kov::appserver::test {

// Null object, with the script's error in `error`, when it fails.
QJsonObject runPythonCheck(const QString& script, const QByteArray& input, QString* error);

}  // namespace kov::appserver::test
