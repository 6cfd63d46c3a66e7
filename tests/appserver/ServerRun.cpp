/*
 * Runs the server binary to its end by handing its path, the arguments and the environment to
 * RunProcessToEnd.
 */
#include "ServerRun.h"

namespace kov::appserver::test {

ServerRun runServerToEnd(const QStringList& arguments, const QProcessEnvironment& environment) {
    return RunProcessToEnd(QStringLiteral(KOV_APPSERVER_BIN), arguments, environment);
}

}  // namespace kov::appserver::test
