// The host's login session as the module sees it. The host implements it and installs it with
// Orvalo::SetSession before it opens any form of the module.
#pragma once

#include <QString>
#include <QStringList>

#include "net/ConnectionSettings.h"

class TSession {
public:
    virtual ~TSession() = default;

    // How this session's connections to the application server behave; filled in by its owner,
    // read by every TNetConnection while the session is installed.
    TConnectionSettings& Connection() { return connection_; }
    const TConnectionSettings& Connection() const { return connection_; }

    // The logged-in operator's code (as table OPERADOR stores it) and name.
    virtual QString Operador() const = 0;
    virtual QString NomeOperador() const = 0;
    // The application server's host name or address, and its port.
    virtual QString WebURL() const = 0;
    virtual int WebPort() const = 0;
    // The token the server may ask for; empty when the server asks for none. Never logged.
    virtual QString AccessToken() const = 0;
    // Refreshes the host's local copies of those tables.
    virtual void AtualizaLocalCache(const QStringList& tables) = 0;

private:
    TConnectionSettings connection_;
};
