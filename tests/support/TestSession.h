// The host's session as tests install it: a logged-in operator, the test server's address, and a
// record of every cache refresh asked for.
#pragma once

#include <QList>
#include <QStringList>

#include "services/Orvalo.h"
#include "services/Session.h"

class TTestSession : public TSession {
public:
    // Installs itself as the session; the destructor removes it.
    TTestSession(QString code, QString name, int port)
        : code_(std::move(code)), name_(std::move(name)), port_(port) {
        Orvalo::SetSession(this);
    }
    ~TTestSession() override { Orvalo::SetSession(nullptr); }
    TTestSession(const TTestSession&) = delete;
    TTestSession& operator=(const TTestSession&) = delete;

    QString Operador() const override { return code_; }
    QString NomeOperador() const override { return name_; }
    QString WebURL() const override { return QStringLiteral("127.0.0.1"); }
    int WebPort() const override { return port_; }
    QString AccessToken() const override { return {}; }
    void AtualizaLocalCache(const QStringList& tables) override { refreshes << tables; }

    QList<QStringList> refreshes;

private:
    QString code_;
    QString name_;
    int port_;
};
