// The host's session as the benchmark plays it: the server's port, and a cache refresh that only
// counts, so that the save-on-post runs its whole sequence.
#pragma once

#include "services/Session.h"

namespace kov::bench {

class BenchSession : public TSession {
public:
    explicit BenchSession(int port) : m_port(port) {}

    QString Operador() const override;
    QString NomeOperador() const override;
    QString WebURL() const override;
    int WebPort() const override { return m_port; }
    QString AccessToken() const override { return {}; }
    void AtualizaLocalCache(const QStringList& tables) override;

    long long refreshes() const { return m_refreshes; }

private:
    int m_port;
    long long m_refreshes = 0;
};

}  // namespace kov::bench
