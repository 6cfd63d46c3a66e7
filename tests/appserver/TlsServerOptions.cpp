/*
 * Issues the server's certificate in a static initialiser, so the first call makes the files and
 * later calls return the same paths.
 */
#include "TlsServerOptions.h"

#include "TestCertificates.h"

namespace kov::appserver::test {

QStringList tlsServerOptions() {
    static TTestCertificates certificates;
    static const bool issued = (certificates.Issue("server", "IP:127.0.0.1"), true);
    Q_UNUSED(issued);
    return {"--tls-cert", certificates.Path("server.pem"), "--tls-key",
            certificates.Path("server.key")};
}

}  // namespace kov::appserver::test
