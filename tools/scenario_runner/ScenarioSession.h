// The login session the runner installs in place of the host's: the operator a scenario names, the
// scenario's own server, no access token, and a record of every cache refresh asked for.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "services/Session.h"

class TScenarioSession final : public TSession {
public:
    // The port is read at every call, so that a restarted server is found on its new port.
    explicit TScenarioSession(std::function<int()> port) : port_(std::move(port)) {}

    void SetOperator(const QString& code, const QString& name) {
        code_ = code;
        name_ = name;
    }
    // The table list of every AtualizaLocalCache, in order.
    const std::vector<QStringList>& Refreshes() const { return refreshes_; }

    QString Operador() const override { return code_; }
    QString NomeOperador() const override { return name_; }
    QString WebURL() const override { return QStringLiteral("127.0.0.1"); }
    int WebPort() const override { return port_(); }
    QString AccessToken() const override { return {}; }
    void AtualizaLocalCache(const QStringList& tables) override { refreshes_.push_back(tables); }

private:
    std::function<int()> port_;
    QString code_;
    QString name_;
    std::vector<QStringList> refreshes_;
};
