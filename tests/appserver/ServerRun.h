// kov_appserver run to its end (a command, or a start that fails), for its exit code and output.
#pragma once

#include <QProcessEnvironment>
#include <QStringList>

#include "ProcessRun.h"

namespace kov::appserver::test {

using ServerRun = TProcessRun;

ServerRun runServerToEnd(
    const QStringList& arguments,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

}  // namespace kov::appserver::test
