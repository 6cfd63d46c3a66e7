// The options that start a test's server speaking TLS: a certificate for 127.0.0.1 signed by a
// throwaway authority, made once per test process (the test clients trust any certificate).
#pragma once

#include <QStringList>

namespace kov::appserver::test {

QStringList tlsServerOptions();

}  // namespace kov::appserver::test
