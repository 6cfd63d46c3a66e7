// The host's login session as the module sees it. The host implements it and installs it with
// Orvalo::SetSession before it opens any form of the module.
#pragma once

#include <QString>
#include <QStringList>

class TSession {
public:
    virtual ~TSession() = default;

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
};
