/*
 * Runs the binary at KOV_APPSERVER_PATH through RunProcessToEnd and hands back its result.
 */
#include "ServerRun.h"

namespace kov::appserver::test {

ServerRun runServerToEnd(const QStringList& arguments, const QProcessEnvironment& environment) {
    return RunProcessToEnd(QStringLiteral(KOV_APPSERVER_PATH), arguments, environment);
}

}  // namespace kov::appserver::test
