/*
 * Runs JSON-RPC calls over one socket per connection, and makes a lost connection again where the
 * settings allow it. A call goes from TAppServer::Call through Call, which admits one at a time,
 * to RunCall, which connects when needed and decides on a repeat; Exchange writes the request and
 * AwaitResponse reads frames until the matching id arrives. ConnectWithin walks the servers, and
 * OpenSession must get through the handshake, the name check and Open before the state becomes
 * Connected. One deadline is handed down through these steps. The exception type carries the
 * verdict back: ELostAnswer may lead to a repeat, other errors end the call.
 */
#include "NetConnection.h"

#include <sys/socket.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <QUuid>
#include <algorithm>
#include <cerrno>
#include <mutex>

#include "CertificateName.h"
#include "RemoteCallError.h"
#include "ServerList.h"
#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/Exceptions.h"
#include "core/UserServices.h"
#include "wire/MessageCodec.h"
#include "wire/Protocol.h"
#include "wire/RpcError.h"
#include "wire/RpcRequest.h"
#include "wire/RpcResponse.h"

KOV_REGISTER_COMPONENT(TNetConnection)

using namespace kov::wire;

namespace {

// Not owned here. Settings() reads through this pointer each time, so the installed settings must
// outlive their use or be replaced by null first.
const TConnectionSettings* g_sessionSettings = nullptr;

// Every connection that exists, whose states the session's state observer follows. Connections
// are made and destroyed on any thread (a client thread each has its own), hence the lock.
struct TLiveConnections {
    std::mutex mutex;
    std::vector<TNetConnection*> connections;
};

// Built on first use, so a connection made while other statics are still being set up finds the
// list ready.
TLiveConnections& LiveConnections() {
    static TLiveConnections live;
    return live;
}

// The result's dynamic type is how later code knows that TLS is on: a qobject_cast to QSslSocket
// gives null for a plain socket. The configuration is set before the socket connects, since the
// handshake uses it.
std::unique_ptr<QTcpSocket> NewSocket(const TConnectionSettings& settings) {
    if (!settings.tls) return std::make_unique<QTcpSocket>();
    auto socket = std::make_unique<QSslSocket>();
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // This replaces the default authorities instead of adding to them; an empty list leaves the
    // defaults in place.
    if (!settings.authorities.isEmpty()) configuration.setCaCertificates(settings.authorities);
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    configuration.setProtocol(QSsl::TlsV1_2OrLater);
    socket->setSslConfiguration(configuration);
    return socket;
}

QString WrongNameText(const QString& host) {
    return QStringLiteral("o certificado do servidor não é válido para o nome %1").arg(host);
}

QString CertificateProblem(const QSslError& error, const QString& host) {
    switch (error.error()) {
        case QSslError::HostNameMismatch:
            return WrongNameText(host);
        case QSslError::SelfSignedCertificate:
        case QSslError::SelfSignedCertificateInChain:
        case QSslError::UnableToGetLocalIssuerCertificate:
        case QSslError::UnableToGetIssuerCertificate:
        case QSslError::UnableToVerifyFirstCertificate:
        case QSslError::CertificateUntrusted:
            return QStringLiteral(
                "o certificado do servidor não foi emitido por uma autoridade confiável");
        case QSslError::CertificateExpired:
        case QSslError::CertificateNotYetValid:
            return QStringLiteral("o certificado do servidor está fora do prazo de validade");
        default:
            return QStringLiteral("o certificado do servidor foi recusado (%1)")
                .arg(error.errorString());
    }
}

// Answers are packets of one operator's days; the bound only guards against a runaway peer.
constexpr qsizetype kMaxResponseBytes = 256LL * 1024 * 1024;
// When several servers are listed, one that does not answer within this time is passed over.
constexpr qint64 kServerConnectMs = 5000;
// The connection went away before the answer came: the request may or may not have been run.
class ELostAnswer : public ERemoteError {
public:
    using ERemoteError::ERemoteError;
};

// While the connection is made again, the running animation says so; it starts no new one.
class TConnectingNotice {
public:
    // The destructor withdraws the notice, so it also ends when the connect throws.
    TConnectingNotice() { Notify(true); }
    ~TConnectingNotice() { Notify(false); }
    TConnectingNotice(const TConnectingNotice&) = delete;
    TConnectingNotice& operator=(const TConnectingNotice&) = delete;

private:
    static void Notify(bool connecting) {
        if (TUserServices* services = Application().Services())
            services->BusyConnecting(connecting);
    }
};

// A deadline that has passed gives 0, which WaitForSocket answers with false at once.
int Remaining(const QDeadlineTimer& deadline) {
    return static_cast<int>(std::max<qint64>(0, deadline.remainingTime()));
}

}  // namespace

void TNetConnection::UseSessionSettings(const TConnectionSettings* settings) {
    g_sessionSettings = settings;
}

const TConnectionSettings& TNetConnection::Settings() {
    static const TConnectionSettings defaults;
    return g_sessionSettings ? *g_sessionSettings : defaults;
}
std::vector<TConnectionState> TNetConnection::States() {
    std::vector<TConnectionState> states;
    const std::lock_guard lock(LiveConnections().mutex);
    for (const TNetConnection* connection : LiveConnections().connections)
        states.push_back(connection->state_);
    return states;
}

void TNetConnection::NotifyStates() {
    if (const auto& observer = Settings().stateObserver) observer();
}

TNetConnection::TNetConnection(TComponent* owner) : TComponent(owner) {
    DeclareProperty("ServerName", [this](const QJsonValue& v) { SetServerName(v.toString()); });
    DeclareProperty("Host", [this](const QJsonValue& v) { SetHost(v.toString()); });
    DeclareProperty("Port", [this](const QJsonValue& v) { SetPort(v.toInt()); });
    DeclareProperty("ThrowException",
                    [this](const QJsonValue& v) { SetThrowException(v.toBool()); });
    DeclareEvent("BeforeConnect", BeforeConnect);
    DeclareEvent("AfterDisconnect", AfterDisconnect);
    {
        // The lock is let go before NotifyStates runs: the observer may call States(), which takes
        // the same non-recursive mutex and would deadlock.
        const std::lock_guard lock(LiveConnections().mutex);
        LiveConnections().connections.push_back(this);
    }
    NotifyStates();
}

TNetConnection::~TNetConnection() {
    // The socket's last state changes, as it goes with this connection, are no news.
    if (socket_) QObject::disconnect(socket_.get(), nullptr, nullptr, nullptr);
    {
        const std::lock_guard lock(LiveConnections().mutex);
        // Taken off the list before the observer is told, so the states it reads no longer include
        // this connection.
        std::erase(LiveConnections().connections, this);
    }
    NotifyStates();
}

void TNetConnection::SetState(TConnectionState state) {
    if (state == state_) return;
    state_ = state;
    NotifyStates();
}

void TNetConnection::SocketStateChanged(int socketState) {
    // A socket that closes while the state is Connecting is just one failed server; the state
    // stays Connecting because ConnectWithin may go on to the next one. After Connected, the close
    // is the loss of the session.
    if (socketState == QAbstractSocket::UnconnectedState && state_ == TConnectionState::Connected)
        SetState(TConnectionState::Disconnected);
}

bool TNetConnection::Connected() const {
    // Asks the socket and not state_, so it can already be true inside OpenSession, before the
    // handshake and Open are done.
    return socket_ && socket_->state() == QAbstractSocket::ConnectedState;
}

void TNetConnection::SetConnected(bool connected) {
    // Setting False on a connection that is already lost does nothing, so AfterDisconnect doesn't
    // fire for it. Setting True on one connects again.
    if (connected == Connected()) return;
    if (connected)
        Connect();
    else
        Disconnect();
}

// ConnectWithin recognises a finished message by the opening words of this text; change both
// together, or failures get wrapped twice.
QString TNetConnection::ConnectFailureText(const QString& server, const QString& reason) const {
    return QStringLiteral("Não foi possível conectar ao servidor de aplicação %1: %2")
        .arg(server, reason);
}

QString TNetConnection::ServerText() const {
    return server_.isEmpty() ? TServerAddress{host_, port_}.Text() : server_;
}

void TNetConnection::Connect() {
    try {
        ConnectWithin(QDeadlineTimer(Settings().callTimeoutMs));
    } catch (const ERemoteError&) {
        // Without throwException_ the failure stays in connectError_. With reconnecting off,
        // RunCall raises that text at the next call; with it on, the next call tries to connect
        // first.
        if (throwException_) throw ERemoteError(connectError_);
    }
}

void TNetConnection::ConnectWithin(const QDeadlineTimer& deadline) {
    SetState(TConnectionState::Connecting);
    // Whatever ends the connect without a session (BeforeConnect raising, every server failing)
    // leaves the connection disconnected.
    struct TUnlessConnected {
        TNetConnection& connection;
        ~TUnlessConnected() {
            if (connection.state_ == TConnectionState::Connecting)
                connection.SetState(TConnectionState::Disconnected);
        }
    } unlessConnected{*this};
    // Fired before the host, port and server name are read, so a handler can still set them for
    // this connect.
    Fire(BeforeConnect, this);
    connectError_.clear();
    std::vector<TServerAddress> servers = ParseServerList(host_, port_);
    // A host setting that yields no entries is tried as it stands, so the loop below has at least
    // one server.
    if (servers.empty()) servers.push_back({host_, port_});
    // The random start spreads clients over the servers, and the rotation keeps their order: with
    // a, b, c and first = 1 the walk is b, c, a, each tried once.
    const qsizetype first =
        servers.size() > 1 ? QRandomGenerator::global()->bounded(qsizetype(servers.size())) : 0;
    std::rotate(servers.begin(), servers.begin() + first, servers.end());
    QStringList failures;
    for (const TServerAddress& server : servers) {
        // The first server is tried even when the deadline has passed, so the final error has at
        // least one reason in it.
        if (deadline.hasExpired() && !failures.isEmpty()) break;
        QDeadlineTimer limit = deadline;
        // The shorter limit wins: with 120 s left a listed server gets 5 s, with 3 s left it gets
        // 3 s. The limit covers the handshake and the Open call too.
        if (servers.size() > 1) limit = std::min(deadline, QDeadlineTimer(kServerConnectMs));
        try {
            OpenSession(server, limit);
            SetState(TConnectionState::Connected);
            return;
        } catch (const ERemoteError& e) {
            if (socket_) socket_->abort();
            socket_.reset();
            // Failures to connect arrive already worded with the server's name. Those from the
            // Open exchange, such as a refusal or an invalid answer, don't, and are wrapped here.
            failures << (e.Message().startsWith(QStringLiteral("Não foi possível conectar"))
                             ? e.Message()
                             : ConnectFailureText(server.Text(), e.Message()));
        }
    }
    // One line per server that failed, in the order tried.
    connectError_ = failures.join(QLatin1Char('\n'));
    throw ERemoteError(connectError_);
}

void TNetConnection::OpenSession(const TServerAddress& server, const QDeadlineTimer& deadline) {
    server_ = server.Text();
    // Cleared before the attempt, so that one server's support for keys is not carried over to the
    // next.
    idempotent_ = false;
    socket_ = NewSocket(Settings());
    // The socket is also the context object, so this link ends with the socket it belongs to.
    QObject::connect(socket_.get(), &QAbstractSocket::stateChanged, socket_.get(),
                     [this](QAbstractSocket::SocketState s) { SocketStateChanged(s); });
    // A new splitter for each socket: half a frame left from the old connection would otherwise be
    // read as the start of the first answer on this one.
    frames_ = std::make_unique<FrameSplitter>(kMaxResponseBytes);
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    if (auto* tls = qobject_cast<QSslSocket*>(socket_.get()))
        tls->connectToHostEncrypted(server.host, static_cast<quint16>(server.port));
    else
        socket_->connectToHost(server.host, static_cast<quint16>(server.port));
    // A wait ends at each step of the socket (name found, connected, encrypted), so readiness is
    // tested again until it holds, the socket gives up or the time runs out.
    while (!SessionReady() && socket_->state() != QAbstractSocket::UnconnectedState &&
           !deadline.hasExpired())
        WaitForSocket(Remaining(deadline));
    if (!SessionReady())
        throw ERemoteError(ConnectFailureText(server_, ConnectFailureReason(server.host)));
    const auto* tls = qobject_cast<const QSslSocket*>(socket_.get());
    // Checked before OpenModule, because Open carries the access token and must not reach a server
    // with the wrong name.
    if (tls && !CertificateNamesHost(TPresentedNames::Of(tls->peerCertificate()), server.host)) {
        socket_->abort();
        throw ERemoteError(ConnectFailureText(server_, WrongNameText(server.host)));
    }
    idempotent_ = ListsFeature(OpenModule(deadline), QLatin1String(protocol::kIdempotencyFeature));
}

bool TNetConnection::ListsFeature(const QJsonValue& openResult, const QString& feature) {
    // A result without "features", or with something other than an array there, reads as an empty
    // array and gives false.
    return openResult.toObject().value(QStringLiteral("features")).toArray().contains(feature);
}

// Open(name [, token [, operator]]): an empty token stands in front of an operator. A server that
// refuses the operator (one older than it, or a code that is not one) is opened without it.
QJsonValue TNetConnection::OpenModule(const QDeadlineTimer& deadline) {
    const QString open = QString::fromLatin1(protocol::kOpen);
    QJsonArray params{serverName_};
    const TConnectionSettings& settings = Settings();
    // Parameters are positional, so an operator without a token still needs the empty string
    // before it: [module, "", operator].
    if (!settings.accessToken.isEmpty() || !settings.sessionOperator.isEmpty())
        params.append(settings.accessToken);
    if (settings.sessionOperator.isEmpty()) return Exchange(open, params, deadline);
    try {
        // The operator is added to a copy; params stays without it for the second try below.
        return Exchange(open, QJsonArray(params) << settings.sessionOperator, deadline);
    } catch (const ERemoteCallError& e) {
        // Other error codes go up unchanged, as leaving out the operator answers a refusal of the
        // parameters and nothing else. The second try shares the first one's deadline.
        if (e.Code() != static_cast<int>(ErrorCode::InvalidParams)) throw;
        return Exchange(open, params, deadline);
    }
}

void TNetConnection::Disconnect() {
    if (socket_) {
        socket_->disconnectFromHost();
        socket_.reset();
    }
    SetState(TConnectionState::Disconnected);
    // This is the one place that fires AfterDisconnect; a connection dropped by FailConnection or
    // LoseConnection changes the state without it.
    Fire(AfterDisconnect, this);
}

// For failures that must not be repeated, such as a time-out or an invalid answer. The socket is
// dropped, so a later call starts on a new connection when reconnecting is on.
void TNetConnection::FailConnection(const QString& reason) {
    if (socket_) socket_->abort();
    socket_.reset();
    SetState(TConnectionState::Disconnected);
    throw ERemoteError(reason);
}

// Does the same as FailConnection but raises ELostAnswer, the type RunCall catches to consider a
// repeat. Choosing between the two decides whether a call may be sent again.
void TNetConnection::LoseConnection(const QString& reason) {
    if (socket_) socket_->abort();
    socket_.reset();
    SetState(TConnectionState::Disconnected);
    throw ELostAnswer(reason);
}

// Needs a socket: socket_ must not be null here.
bool TNetConnection::SessionReady() const {
    if (socket_->state() != QAbstractSocket::ConnectedState) return false;
    const auto* tls = qobject_cast<const QSslSocket*>(socket_.get());
    return !tls || tls->isEncrypted();
}

QString TNetConnection::ConnectFailureReason(const QString& host) const {
    if (const auto* tls = qobject_cast<const QSslSocket*>(socket_.get())) {
        const QList<QSslError> errors = tls->sslHandshakeErrors();
        if (!errors.isEmpty()) return CertificateProblem(errors.first(), host);
        if (socket_->error() == QAbstractSocket::SslHandshakeFailedError)
            return QStringLiteral("o servidor não completou o TLS (%1)")
                .arg(socket_->errorString());
    }
    // Qt reports UnknownSocketError while no error has been recorded, so here the socket did not
    // fail and the wait simply ran out.
    if (socket_->error() == QAbstractSocket::UnknownSocketError)
        return QStringLiteral("tempo esgotado");
    return socket_->errorString();
}

// Qt notices a close when its events are handled, so an idle connection can look open after the
// peer has gone. This asks the system directly: MSG_PEEK leaves waiting data for Qt to read and
// MSG_DONTWAIT keeps the call from blocking. A result of 0 is an orderly close, 1 is unread data,
// and EAGAIN is an open, quiet connection.
bool TNetConnection::PeerHasClosed() const {
    char byte;
    const ssize_t n =
        ::recv(static_cast<int>(socket_->socketDescriptor()), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

bool TNetConnection::WaitForSocket(int milliseconds) {
    if (milliseconds <= 0) return false;
    auto* tls = qobject_cast<QSslSocket*>(socket_.get());
    // An event loop needs an application object. Without one, Qt's blocking waits are used, chosen
    // by phase: handshake, connecting, or waiting for data.
    if (!QCoreApplication::instance()) {
        if (tls && socket_->state() == QAbstractSocket::ConnectedState && !tls->isEncrypted())
            return tls->waitForEncrypted(milliseconds);
        if (socket_->state() == QAbstractSocket::ConnectingState ||
            socket_->state() == QAbstractSocket::HostLookupState)
            return socket_->waitForConnected(milliseconds);
        return socket_->waitForReadyRead(milliseconds);
    }
    // A local loop keeps the view painting; user input waits until the call is over.
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    // The flag tells the timer apart from the socket's signals, which end the same loop. A true
    // result means that something happened, not that data is there, so callers look at the socket
    // again.
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    QObject::connect(socket_.get(), &QTcpSocket::readyRead, &loop, &QEventLoop::quit);
    QObject::connect(socket_.get(), &QTcpSocket::connected, &loop, &QEventLoop::quit);
    QObject::connect(socket_.get(), &QTcpSocket::stateChanged, &loop, &QEventLoop::quit);
    QObject::connect(socket_.get(), &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    if (tls) QObject::connect(tls, &QSslSocket::encrypted, &loop, &QEventLoop::quit);
    timer.start(milliseconds);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return !timedOut;
}

// A call made from the local loop of another call's wait (a timer, a posted event) is refused:
// it would read that call's answer as its own, or make the connection again under it.
QJsonValue TNetConnection::Call(const QString& method, const QJsonArray& params,
                                TCallEffect effect) {
    if (!runningCall_.isEmpty())
        throw ERemoteError(QStringLiteral("Não é possível chamar %1 no servidor de aplicação "
                                          "enquanto a chamada %2 espera a resposta dele na "
                                          "mesma conexão.")
                               .arg(method, runningCall_));
    runningCall_ = method;
    try {
        const QJsonValue result = RunCall(method, params, effect);
        runningCall_.clear();
        return result;
    } catch (...) {
        // Cleared on failure as well; a name left here would make the connection refuse every
        // later call.
        runningCall_.clear();
        throw;
    }
}

// One call: at most one connect made here and at most one repeat, all within the call's limit.
QJsonValue TNetConnection::RunCall(const QString& method, const QJsonArray& params,
                                   TCallEffect effect) {
    // Set once for the whole call: if connecting uses 20 s of a 120 s limit, 100 s are left for
    // sending, waiting and a repeat.
    const QDeadlineTimer deadline(Settings().callTimeoutMs);
    if (!Settings().reconnect) {
        if (!Connected()) {
            // The reason of the last failed connect says more than the general text below, which
            // serves when no connect has failed.
            if (!connectError_.isEmpty()) throw ERemoteError(connectError_);
            throw ERemoteError(QStringLiteral("Não há conexão com o servidor de aplicação."));
        }
        return Exchange(method, params, deadline);
    }
    bool reconnected = false;
    const auto reconnect = [&] {
        reconnected = true;
        TConnectingNotice notice;
        ConnectWithin(deadline);
    };
    // PeerHasClosed needs a socket, and the || makes sure Connected() held first. A loss found
    // here is harmless for a save too: nothing has been sent yet, so connecting again can't run it
    // twice.
    if (!Connected() || PeerHasClosed()) reconnect();
    // The key is chosen once, so that a repeat is recognised as the same save.
    const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Reads idempotent_ when called, so it must run after the connect above, which may have
    // reached another server. A save with parameters [a, b] goes out as [a, b, key]; a read goes
    // out unchanged.
    const auto keyed = [&] {
        QJsonArray sent = params;
        if (effect == TCallEffect::Changes && idempotent_) sent.append(key);
        return sent;
    };
    const QJsonArray first = keyed();
    QString lost;
    try {
        return Exchange(method, first, deadline);
    } catch (const ELostAnswer& e) {
        // One parameter more than the caller gave means that the key was added. A save without it
        // may already have been carried out, and sending it again could store it twice.
        const bool safe = effect == TCallEffect::Reads || first.size() > params.size();
        // A call that has already made its one connect gives up here, which keeps it from
        // reconnecting over and over.
        if (reconnected || !safe) throw;
        lost = e.Message();
    }
    reconnect();
    // A key goes only to a server that takes keys; a save cannot be sent again without one.
    if (first.size() > params.size() && !idempotent_) throw ERemoteError(lost);
    // Sends the same array, key included. This is outside the try, so a second loss goes straight
    // to the caller.
    return Exchange(method, first, deadline);
}

QJsonValue TNetConnection::Exchange(const QString& method, const QJsonArray& params,
                                    const QDeadlineTimer& deadline) {
    // Numbers keep rising across reconnects, so an answer to an earlier request can't carry this
    // one's id.
    const qint64 id = nextId_++;
    socket_->write(MessageCodec::encode(RpcRequest::call(QJsonValue(id), method, params).toJson()));
    socket_->flush();
    return AwaitResponse(id, method, deadline);
}

QJsonValue TNetConnection::AwaitResponse(qint64 id, const QString& method,
                                         const QDeadlineTimer& deadline) {
    for (;;) {
        // Reads what has arrived before looking at the socket's state, so an answer sent just
        // before the server closed is still returned.
        frames_->append(socket_->readAll());
        for (FrameSplitter::Result r = frames_->next(); r.status != FrameSplitter::Status::NeedMore;
             r = frames_->next()) {
            if (r.status == FrameSplitter::Status::TooLong)
                FailConnection(QStringLiteral("Resposta grande demais do servidor de aplicação."));
            QString error;
            const auto value = MessageCodec::decode(r.frame, &error);
            const auto response = value ? RpcResponse::fromJson(*value) : std::nullopt;
            if (!response)
                FailConnection(
                    QStringLiteral("Resposta inválida do servidor de aplicação: %1").arg(error));
            // This refusal carries no id, so the id test below would skip it and the caller would
            // wait for the time-out instead of seeing the server's message.
            if (response->id().isNull() && response->isError() &&
                response->error()->code() == ErrorCode::TooManyConnections)
                FailConnection(response->error()->message());
            // An id that isn't an integer reads as -1, which can't match since ids start at 1.
            // Answers to other requests are passed over.
            if (response->id().toInteger(-1) != id) continue;
            // An error answer is a complete answer: the connection stays up, and the code travels
            // in the exception for OpenModule to inspect.
            if (response->isError())
                throw ERemoteCallError(
                    static_cast<int>(response->error()->code()),
                    QStringLiteral("%1: %2").arg(method, response->error()->message()));
            return response->result();
        }
        if (socket_->state() != QAbstractSocket::ConnectedState)
            LoseConnection(
                QStringLiteral("A conexão com o servidor de aplicação %1 foi perdida (%2).")
                    .arg(ServerText(), socket_->errorString()));
        // Even with the time up, bytes that have already arrived get one more pass through the
        // loop before the call is given up.
        if (deadline.hasExpired() || !WaitForSocket(Remaining(deadline)))
            if (socket_->bytesAvailable() == 0)
                FailConnection(QStringLiteral("O servidor de aplicação %1 não respondeu em %2 s.")
                                   .arg(ServerText())
                                   .arg(Settings().callTimeoutMs / 1000.0));
    }
}

QJsonValue TAppServer::Call(const QString& method, const std::vector<TRemoteArg>& args,
                            TCallEffect effect) const {
    QJsonArray params;
    for (const TRemoteArg& arg : args) params.append(arg.Json());
    // Told before the call is made, so a call that then fails is seen too. The idempotency key
    // isn't among these parameters, as RunCall adds it later.
    if (const TConnectionSettings::CallObserver& observe = TNetConnection::Settings().callObserver)
        observe(method, params);
    const QJsonValue result = connection_.Call(method, params, effect);
    // A result without "refs" gives an empty object, and the loop then changes nothing.
    const QJsonObject refs = result.toObject().value(QStringLiteral("refs")).toObject();
    for (size_t i = 0; i < args.size(); ++i) {
        // Keys are argument positions as text, counted from 0: {"2": 45000.5} writes 45000.5 to
        // the third argument. A missing or non-numeric entry leaves the caller's variable as it
        // was.
        const QJsonValue ref = refs.value(QString::number(i));
        if (args[i].Reference() && ref.isDouble()) *args[i].Reference() = ref.toDouble();
    }
    return result;
}
