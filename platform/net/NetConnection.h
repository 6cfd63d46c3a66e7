// The socket connection to the application server. Connecting opens the remote data module named
// by ServerName; AppServer() then calls its methods by name. Calls are synchronous: the caller
// waits, while a local event loop keeps the view painting and takes no user input; a call made on
// the same connection from that loop (a timer) is refused with an error, never sent.
//
// Host may name several servers ("a:8731,b:8731", see ServerList.h); a connect tries them in
// turn from a random one. Unless reconnecting is off, a call that finds its connection lost or
// never made runs BeforeConnect, connects once and sends itself; a call whose answer was lost is
// sent once more on the new connection when that is safe: always for a reading call, for a call
// that changes data only when it carried an idempotency key (the server listed "idempotency" in
// its Open). The call's time limit bounds all of it; the caller sees only the final failure.
#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QString>
#include <memory>
#include <vector>

#include "ConnectionSettings.h"
#include "RemoteArg.h"
#include "core/Component.h"
#include "core/Events.h"
#include "wire/FrameSplitter.h"

class QTcpSocket;
class QDeadlineTimer;
class TNetConnection;
struct TServerAddress;

// Where a connection stands: not connected (never yet, closed, or lost when the server went
// away), connecting (a connect, or a reconnect within a call), connected.
enum class TConnectionState { Disconnected, Connecting, Connected };

// Whether a call only reads (and may be sent again after a lost answer) or changes data (sent
// again only under its idempotency key, which a server that takes keys stores with the change).
enum class TCallEffect { Reads, Changes };

// The remote data module as seen through a connection.
class TAppServer {
public:
    explicit TAppServer(TNetConnection& connection) : connection_(connection) {}
    // Calls the method with positional arguments; returns its result (status, packet, refs) and
    // writes by-reference dates back. A JSON-RPC error or a broken connection raises ERemoteError.
    QJsonValue Call(const QString& method, const std::vector<TRemoteArg>& args,
                    TCallEffect effect = TCallEffect::Reads) const;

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
    TConnectionState State() const { return state_; }
    // Whether the server connected to listed the idempotency feature when the module was opened.
    bool TakesIdempotencyKeys() const { return Connected() && idempotent_; }
    // The features in an Open result ({"module": ..., "features": [...]}) include that one.
    static bool ListsFeature(const QJsonValue& openResult, const QString& feature);
    // The server of the last connect, as "host:port" (one of a list).
    const QString& ConnectedServer() const { return server_; }
    // True runs BeforeConnect, connects and opens the module; False disconnects.
    void SetConnected(bool connected);

    TAppServer AppServer() { return TAppServer(*this); }

    TNotifyEvent BeforeConnect;
    TNotifyEvent AfterDisconnect;

    // The settings every connection follows: the installed session's (Orvalo::SetSession passes
    // them on), owned by the session; null returns to the defaults.
    static void UseSessionSettings(const TConnectionSettings* settings);
    // The state of every connection that exists, in the order they were made; the session's
    // state observer (TConnectionSettings) is told whenever one changes or one comes or goes.
    static std::vector<TConnectionState> States();

private:
    friend class TAppServer;
    QJsonValue Call(const QString& method, const QJsonArray& params, TCallEffect effect);
    QJsonValue RunCall(const QString& method, const QJsonArray& params, TCallEffect effect);
    // Sends the request and waits for its answer; raises ELostAnswer when the connection goes
    // before the answer is in, ERemoteError for any other failure.
    QJsonValue Exchange(const QString& method, const QJsonArray& params,
                        const QDeadlineTimer& deadline);
    // Waits for the answer to the request with that id; raises when the connection fails.
    QJsonValue AwaitResponse(qint64 id, const QString& method, const QDeadlineTimer& deadline);
    // Waits until the socket has more to read, is closed, or the time is up; false on time-out.
    bool WaitForSocket(int milliseconds);
    // Connected, and with TLS on, its handshake done.
    bool SessionReady() const;
    // Why a connect failed, in the user's words; a refused certificate says what is wrong with it.
    QString ConnectFailureReason(const QString& host) const;
    // The socket is up as far as Qt knows, but the peer has closed it or reset it.
    bool PeerHasClosed() const;
    // The installed session's settings, or the defaults.
    static const TConnectionSettings& Settings();
    void Connect();
    // BeforeConnect, then a walk over the servers (one connect); raises the connect failure.
    void ConnectWithin(const QDeadlineTimer& deadline);
    // Connects to one server and opens the module there; raises ERemoteError on failure.
    void OpenSession(const TServerAddress& server, const QDeadlineTimer& deadline);
    // Opens the module on the connected socket, naming the session's operator when there is one;
    // the result of Open.
    QJsonValue OpenModule(const QDeadlineTimer& deadline);
    void Disconnect();
    [[noreturn]] void FailConnection(const QString& reason);
    [[noreturn]] void LoseConnection(const QString& reason);
    QString ConnectFailureText(const QString& server, const QString& reason) const;
    void SetState(TConnectionState state);
    static void NotifyStates();
    // The socket closed by itself while connected: the server went away.
    void SocketStateChanged(int socketState);
    QString ServerText() const;

    QString serverName_;
    QString host_ = QStringLiteral("127.0.0.1");
    int port_ = 0;
    bool throwException_ = true;
    std::unique_ptr<QTcpSocket> socket_;
    // The server the socket is connected to, and whether it takes idempotency keys.
    QString server_;
    bool idempotent_ = false;
    QString connectError_;
    qint64 nextId_ = 1;
    // The method of the call waiting for its answer; empty between calls.
    QString runningCall_;
    std::unique_ptr<kov::wire::FrameSplitter> frames_;
    TConnectionState state_ = TConnectionState::Disconnected;
};
