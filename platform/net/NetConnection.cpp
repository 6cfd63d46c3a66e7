#include "NetConnection.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QTcpSocket>
#include <QTimer>

#include "wire/MessageCodec.h"
#include "wire/Protocol.h"
#include "wire/RpcRequest.h"
#include "wire/RpcResponse.h"
#include "core/ClassRegistry.h"
#include "core/Exceptions.h"

KOV_REGISTER_COMPONENT(TNetConnection)

using namespace kov::wire;

namespace {

QString& AccessToken() {
    static QString token;
    return token;
}

TNetConnection::CallObserver& Observer() {
    static TNetConnection::CallObserver observer;
    return observer;
}

int& CallTimeout() {
    static int ms = 120000;
    return ms;
}

// Answers are packets of one operator's days; the bound only guards against a runaway peer.
constexpr qsizetype kMaxResponseBytes = 256LL * 1024 * 1024;

}  // namespace

void TNetConnection::SetAccessToken(const QString& token) { AccessToken() = token; }
void TNetConnection::SetCallTimeoutMs(int milliseconds) { CallTimeout() = milliseconds; }
int TNetConnection::CallTimeoutMs() { return CallTimeout(); }
void TNetConnection::SetCallObserver(CallObserver observer) { Observer() = std::move(observer); }

TNetConnection::TNetConnection(TComponent* owner) : TComponent(owner) {
    DeclareProperty("ServerName", [this](const QJsonValue& v) { SetServerName(v.toString()); });
    DeclareProperty("Host", [this](const QJsonValue& v) { SetHost(v.toString()); });
    DeclareProperty("Port", [this](const QJsonValue& v) { SetPort(v.toInt()); });
    DeclareProperty("ThrowException", [this](const QJsonValue& v) { SetThrowException(v.toBool()); });
    DeclareEvent("BeforeConnect", BeforeConnect);
    DeclareEvent("AfterDisconnect", AfterDisconnect);
}

TNetConnection::~TNetConnection() = default;

bool TNetConnection::Connected() const {
    return socket_ && socket_->state() == QAbstractSocket::ConnectedState;
}

void TNetConnection::SetConnected(bool connected) {
    if (connected == Connected()) return;
    if (connected)
        Connect();
    else
        Disconnect();
}

QString TNetConnection::ConnectFailureText(const QString& reason) const {
    return QStringLiteral("Não foi possível conectar ao servidor de aplicação %1:%2: %3")
        .arg(host_)
        .arg(port_)
        .arg(reason);
}

void TNetConnection::Connect() {
    Fire(BeforeConnect, this);
    connectError_.clear();
    socket_ = std::make_unique<QTcpSocket>();
    frames_ = std::make_unique<FrameSplitter>(kMaxResponseBytes);
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket_->connectToHost(host_, static_cast<quint16>(port_));
    QDeadlineTimer deadline(CallTimeout());
    while (socket_->state() != QAbstractSocket::ConnectedState &&
           socket_->state() != QAbstractSocket::UnconnectedState && !deadline.hasExpired())
        WaitForSocket(static_cast<int>(deadline.remainingTime()));
    try {
        if (socket_->state() != QAbstractSocket::ConnectedState) {
            const QString reason = socket_->error() == QAbstractSocket::UnknownSocketError
                                       ? QStringLiteral("tempo esgotado")
                                       : socket_->errorString();
            socket_.reset();
            throw ERemoteError(ConnectFailureText(reason));
        }
        QJsonArray params{serverName_};
        if (!AccessToken().isEmpty()) params.append(AccessToken());
        Call(QString::fromLatin1(protocol::kOpen), params);
    } catch (const ERemoteError& e) {
        if (socket_) socket_->abort();
        socket_.reset();
        connectError_ = e.Message().startsWith(QStringLiteral("Não foi possível conectar"))
                            ? e.Message()
                            : ConnectFailureText(e.Message());
        if (throwException_) throw ERemoteError(connectError_);
    }
}

void TNetConnection::Disconnect() {
    if (socket_) {
        socket_->disconnectFromHost();
        socket_.reset();
    }
    Fire(AfterDisconnect, this);
}

void TNetConnection::FailConnection(const QString& reason) {
    if (socket_) socket_->abort();
    socket_.reset();
    throw ERemoteError(reason);
}

bool TNetConnection::WaitForSocket(int milliseconds) {
    if (milliseconds <= 0) return false;
    if (!QCoreApplication::instance()) {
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
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    QObject::connect(socket_.get(), &QTcpSocket::readyRead, &loop, &QEventLoop::quit);
    QObject::connect(socket_.get(), &QTcpSocket::connected, &loop, &QEventLoop::quit);
    QObject::connect(socket_.get(), &QTcpSocket::stateChanged, &loop, &QEventLoop::quit);
    QObject::connect(socket_.get(), &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    timer.start(milliseconds);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return !timedOut;
}

QJsonValue TNetConnection::Call(const QString& method, const QJsonArray& params) {
    if (!Connected()) {
        if (!connectError_.isEmpty()) throw ERemoteError(connectError_);
        throw ERemoteError(QStringLiteral("Não há conexão com o servidor de aplicação."));
    }
    const qint64 id = nextId_++;
    socket_->write(MessageCodec::encode(RpcRequest::call(QJsonValue(id), method, params).toJson()));
    socket_->flush();
    return AwaitResponse(id, method);
}

QJsonValue TNetConnection::AwaitResponse(qint64 id, const QString& method) {
    QDeadlineTimer deadline(CallTimeout());
    for (;;) {
        frames_->append(socket_->readAll());
        for (FrameSplitter::Result r = frames_->next(); r.status != FrameSplitter::Status::NeedMore;
             r = frames_->next()) {
            if (r.status == FrameSplitter::Status::TooLong)
                FailConnection(QStringLiteral("Resposta grande demais do servidor de aplicação."));
            QString error;
            const auto value = MessageCodec::decode(r.frame, &error);
            const auto response = value ? RpcResponse::fromJson(*value) : std::nullopt;
            if (!response)
                FailConnection(QStringLiteral("Resposta inválida do servidor de aplicação: %1").arg(error));
            if (response->id().toInteger(-1) != id) continue;
            if (response->isError())
                throw ERemoteError(QStringLiteral("%1: %2").arg(method, response->error()->message()));
            return response->result();
        }
        if (socket_->state() != QAbstractSocket::ConnectedState)
            FailConnection(QStringLiteral("A conexão com o servidor de aplicação %1:%2 foi perdida (%3).")
                               .arg(host_)
                               .arg(port_)
                               .arg(socket_->errorString()));
        if (deadline.hasExpired() || !WaitForSocket(static_cast<int>(deadline.remainingTime())))
            if (socket_->bytesAvailable() == 0)
                FailConnection(QStringLiteral("O servidor de aplicação %1:%2 não respondeu em %3 s.")
                                   .arg(host_)
                                   .arg(port_)
                                   .arg(CallTimeout() / 1000.0));
    }
}

QJsonValue TAppServer::Call(const QString& method, const std::vector<TRemoteArg>& args) const {
    QJsonArray params;
    for (const TRemoteArg& arg : args) params.append(arg.Json());
    if (Observer()) Observer()(method, params);
    const QJsonValue result = connection_.Call(method, params);
    const QJsonObject refs = result.toObject().value(QStringLiteral("refs")).toObject();
    for (size_t i = 0; i < args.size(); ++i) {
        const QJsonValue ref = refs.value(QString::number(i));
        if (args[i].Reference() && ref.isDouble()) *args[i].Reference() = ref.toDouble();
    }
    return result;
}
