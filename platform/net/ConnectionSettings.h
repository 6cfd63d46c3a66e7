// How a session's connections to the application server behave. The session owns them
// (TSession::Connection()); the host fills them in from its options before it installs the
// session, and every TNetConnection reads those of the installed session at each connect and
// call, or these defaults while none is installed.
#pragma once

#include <QJsonArray>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <functional>

struct TConnectionSettings {
    // Tools and tests watch the remote calls made (module methods only, not the opening call),
    // by method name with the positional parameters as they go on the wire, as they are sent.
    using CallObserver = std::function<void(const QString& method, const QJsonArray& params)>;

    // Presented when the server asks for one; never logged.
    QString accessToken;
    // The session's operator, which the server's history names as who made each change; sent
    // when the module is opened, empty for none (the server then names the token's operator or
    // nobody).
    QString sessionOperator;
    // How long a call may wait for its answer before the connection is given up.
    int callTimeoutMs = 120000;
    // Off (the host's --sem-reconexao): a lost connection stays lost until the next
    // SetConnected, and every call is sent once, without a key.
    bool reconnect = true;
    // On: every connect speaks TLS and verifies the server's certificate and its name against
    // the host connected to, trusting `authorities` only (the system's when there are none).
    bool tls = false;
    QList<QSslCertificate> authorities;
    CallObserver callObserver;
    // Told at once whenever a connection's state changes (TNetConnection::States), or one comes
    // or goes: the host's status bar. It runs inside whatever made the change, a call included:
    // it may read the states and must not use a connection.
    std::function<void()> stateObserver;
};
