// The socket connection to the application server. Connecting opens the remote data module named
// by ServerName; AppServer() then calls its methods by name. Calls are synchronous: the caller
// waits, while a local event loop keeps the view painting and takes no user input.
#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "wire/FrameSplitter.h"
#include "RemoteArg.h"
#include "core/Component.h"
#include "core/Events.h"

class QTcpSocket;
class TNetConnection;

// The remote data module as seen through a connection.
class TAppServer {
public:
    explicit TAppServer(TNetConnection& connection) : connection_(connection) {}
    // Calls the method with positional arguments; returns its result (status, packet, refs) and
    // writes by-reference dates back. A JSON-RPC error or a broken connection raises ERemoteError.
    QJsonValue Call(const QString& method, const std::vector<TRemoteArg>& args) const;

private:
    TNetConnection& connection_;
};

class TNetConnection : public TComponent {
    KOV_CLASS(TNetConnection)
public:
    explicit TNetConnection(TComponent* owner);
    ~TNetConnection() override;

    const QString& ServerName() const { return serverName_; }
    void SetServerName(const QString& v) { serverName_ = v; }
    const QString& Host() const { return host_; }
    void SetHost(const QString& v) { host_ = v; }
    int Port() const { return port_; }
    void SetPort(int v) { port_ = v; }
    // When False, a failed connect raises nothing; the next remote call fails with the reason.
    bool ThrowException() const { return throwException_; }
    void SetThrowException(bool v) { throwException_ = v; }

    bool Connected() const;
    // True runs BeforeConnect, connects and opens the module; False disconnects.
    void SetConnected(bool connected);

    TAppServer AppServer() { return TAppServer(*this); }

    TNotifyEvent BeforeConnect;
    TNotifyEvent AfterDisconnect;

    // Set by the host from its session: the access token presented when the server asks for one,
    // and how long a call may wait for its answer before the connection is given up.
    static void SetAccessToken(const QString& token);
    static void SetCallTimeoutMs(int milliseconds);
    static int CallTimeoutMs();
    // Tools and tests watch the remote calls made (module methods only, not the opening call),
    // by method name with the positional parameters as they go on the wire, as they are sent.
    using CallObserver = std::function<void(const QString& method, const QJsonArray& params)>;
    static void SetCallObserver(CallObserver observer);

private:
    friend class TAppServer;
    QJsonValue Call(const QString& method, const QJsonArray& params);
    // Waits for the answer to the request with that id; raises when the connection fails.
    QJsonValue AwaitResponse(qint64 id, const QString& method);
    // Waits until the socket has more to read, is closed, or the time is up; false on time-out.
    bool WaitForSocket(int milliseconds);
    void Connect();
    void Disconnect();
    [[noreturn]] void FailConnection(const QString& reason);
    QString ConnectFailureText(const QString& reason) const;

    QString serverName_;
    QString host_ = QStringLiteral("127.0.0.1");
    int port_ = 0;
    bool throwException_ = true;
    std::unique_ptr<QTcpSocket> socket_;
    QString connectError_;
    qint64 nextId_ = 1;
    std::unique_ptr<kov::wire::FrameSplitter> frames_;
};
