// kov_appserver run to its end (a command, or a start that fails), for its exit code and output.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace kov::appserver::test {

struct ServerRun {
    int exitCode = -1;  // -1 when it crashed or did not end in time
    QString out;
    QString err;
};

ServerRun runServerToEnd(
    const QStringList& arguments,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

}  // namespace kov::appserver::test
