// JSON-RPC 2.0 rules: invalid requests are answered with id null when the id is unreadable;
// notifications are never answered; an empty batch is one InvalidRequest.
#include "rpc/Dispatcher.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <algorithm>
#include <cstring>

#include "metrics/ServerMetrics.h"
#include "rpc/InputRules.h"
#include "rpc/ServerContext.h"
#include "rpc/ServerFeatures.h"
#include "wire/MessageCodec.h"
#include "wire/Protocol.h"
#include "wire/RpcResponse.h"

namespace kov::appserver {

using wire::ErrorCode;
using wire::RpcError;
using wire::RpcResponse;
namespace protocol = wire::protocol;

Dispatcher::Dispatcher(const ServerContext& context, Database& database)
    : m_context(context), m_database(database) {}

Dispatcher::~Dispatcher() = default;

namespace {

// The compact text of one answer, without the line end: a batch puts several on one line.
QByteArray answerText(const QJsonObject& response) {
    QByteArray text = wire::MessageCodec::encode(response);
    // encode() ends its text with the line end, which must go because reply() adds one to the
    // finished line.
    text.chop(1);
    return text;
}

// A success whose result is already text gets its envelope written around it: in the room the
// result's writer left before and after it, when it did (a result can be a hundred kilobytes);
// else in a new buffer, with room for the line end. Removing the unused part of the room before
// the envelope moves the start of the text, with no copy.
QByteArray answerText(const QJsonValue& id, EncodedResult result) {
    // The id goes through the codec too, so a string id keeps its quotes and escapes.
    QByteArray head = wire::MessageCodec::encode(id);
    head.chop(1);
    head.prepend("{\"jsonrpc\":\"2.0\",\"id\":");
    head += ",\"result\":";
    // The id 7 gives a head of 33 bytes. With a headroom of 64, start is 31: the head fills bytes
    // 31 to 63, right against the result at 64, and the first 31 bytes are removed. A long string
    // id can outgrow the headroom, and then the result is copied below.
    if (head.size() <= result.headroom) {
        QByteArray text = std::move(result.text);
        const qsizetype start = result.headroom - head.size();
        std::memcpy(text.data() + start, head.constData(), size_t(head.size()));
        text.remove(0, start);
        text += '}';
        return text;
    }
    const QByteArrayView json = result.json();
    QByteArray text;
    text.reserve(head.size() + json.size() + EncodedResult::kEnvelopeTail);
    text += head;
    text += json;
    text += '}';
    return text;
}

const char* outcomeName(const CallOutcome& outcome) {
    if (std::holds_alternative<RpcError>(outcome)) return "error";
    if (const QJsonValue* value = std::get_if<QJsonValue>(&outcome)) {
        const QJsonValue ok = value->toObject().value(QLatin1String("status"))[QLatin1String("ok")];
        if (ok.isBool() && !ok.toBool()) return "failure";
    }
    return "ok";
}

// The bare method name when the server serves it; any name it does not serve is one label, so
// that no client can make the metrics page grow.
QString methodLabel(const QString& method, const CallOutcome& outcome) {
    // Tested before the errors, so a denied Open is still counted under its own name.
    if (method == QLatin1String(protocol::kOpen) ||
        method == QLatin1String(protocol::kAuthenticate))
        return method;
    if (const RpcError* error = std::get_if<RpcError>(&outcome)) {
        const ErrorCode code = error->code();
        if (code == ErrorCode::MethodNotFound || code == ErrorCode::UnknownModule ||
            code == ErrorCode::NoModuleOpen || code == ErrorCode::AccessDenied)
            return QLatin1String(metrics::kUnknownMethod);
    }
    // "Orders.Get" gives "Get". Without a dot lastIndexOf() is -1, so mid(0) keeps the whole name.
    return method.mid(method.lastIndexOf(u'.') + 1);
}

// Adds one to the counter of the method and outcome, and records the duration under the method
// alone, in seconds: 2,500,000 ns is observed as 0.0025.
void countCall(const QString& method, const CallOutcome& outcome, qint64 nanoseconds) {
    metrics::ServerMetrics& metrics = metrics::server();
    const QString label = methodLabel(method, outcome);
    metrics.calls.with({label, QLatin1String(outcomeName(outcome))}).add();
    metrics.callSeconds.with({label}).observe(double(nanoseconds) / 1e9);
}

}  // namespace

// Handles one frame. A single message is answered at once; a batch runs its first slice here, and
// while the reply has batchPending set the caller goes on with continueBatch(). It must finish
// that batch before passing another frame, since a new array would replace m_batch. The close flag
// and the refusal start afresh with each frame.
Dispatcher::Reply Dispatcher::handleFrame(QByteArrayView frame) {
    m_closeRequested = false;
    m_refusal = Refusal::None;
    QString reason;
    const std::optional<QJsonValue> message = wire::MessageCodec::decode(frame, &reason);
    if (!message) {
        return reply(answerText(
            RpcResponse::failure(QJsonValue::Null, RpcError(ErrorCode::ParseError, reason))
                .toJson()));
    }
    if (!message->isArray()) return reply(handleMessage(*message));
    // A value from startBatch() means the batch was refused whole and nothing was kept.
    if (std::optional<QByteArray> refused = startBatch(message->toArray(), frame.size()))
        return reply(refused);
    return continueBatch();
}

// Runs up to kBatchSlice requests of the kept batch, so a long batch gives control back to the
// caller between slices. It needs a batch in m_batch, which is dereferenced unchecked. A request
// that asks for the connection to close ends the batch early: later requests are neither run nor
// answered, but the answers so far are still sent.
Dispatcher::Reply Dispatcher::continueBatch() {
    Batch& batch = *m_batch;
    for (int run = 0; run < kBatchSlice && batch.next < batch.requests.size() && !m_closeRequested;
         ++run) {
        const QJsonValue message = batch.requests.at(batch.next++);
        // The size is tested before the request runs, when its answer is still unknown, so the
        // line can pass the limit. With a limit of 1000 and 990 bytes gathered, the next request
        // runs whatever it returns; those after it are refused.
        const bool underCap = batch.line.size() < m_context.limits.maxBatchAnswerBytes;
        if (std::optional<QByteArray> answer =
                underCap ? handleMessage(message) : refuseInBatch(message)) {
            // The separator depends on the text, not on the position, because notifications add
            // nothing: a notification followed by two calls gives "[", the first answer, "," and
            // the second.
            batch.line += batch.line.isEmpty() ? '[' : ',';
            batch.line += *answer;
        }
    }
    // A slice that stops halfway hands out no partial line; the answers stay in m_batch until the
    // last slice.
    if (batch.next < batch.requests.size() && !m_closeRequested) {
        Reply pending = reply(std::nullopt);
        pending.batchPending = true;
        return pending;
    }
    // The line is moved out first, as it lives inside m_batch and `batch` refers to nothing after
    // the reset.
    QByteArray line = std::move(batch.line);
    m_batch.reset();
    // A batch of notifications alone gets no answer, not even an empty array.
    if (line.isEmpty()) return reply(std::nullopt);
    line += ']';
    return reply(line);
}

// Estimates the memory of a pending batch: the answers gathered plus the decoded requests, taken
// as a fixed multiple of their text. The request part does not shrink as requests run, since the
// array is kept whole until the batch ends.
qsizetype Dispatcher::heldBytes() const {
    if (!m_batch) return 0;
    return m_batch->line.size() + kDecodedRequestFactor * m_batch->textBytes;
}

// Adds the line end and the state of the current frame. With no answer the line is empty but the
// flags still count: a notification denied for lack of a token sends nothing and yet asks for the
// close.
Dispatcher::Reply Dispatcher::reply(std::optional<QByteArray> answer) const {
    if (!answer) return Reply{QByteArray(), m_closeRequested, m_refusal};
    QByteArray line = std::move(*answer);
    line += '\n';
    return Reply{std::move(line), m_closeRequested, m_refusal};
}

// No request was decoded, so the id is null. The line does not pass through reply(), so the line
// end from encode() is kept.
QByteArray Dispatcher::tooLongLine(qsizetype maxMessageBytes) {
    const RpcError error(
        ErrorCode::MessageTooLong,
        QStringLiteral("Mensagem longa demais: o limite é de %1 bytes. A conexão será encerrada.")
            .arg(maxMessageBytes));
    return wire::MessageCodec::encode(RpcResponse::failure(QJsonValue::Null, error).toJson());
}

QByteArray Dispatcher::tooManyConnectionsLine(qint64 maxConnections) {
    const RpcError error(
        ErrorCode::TooManyConnections,
        QStringLiteral("Servidor ocupado: o limite de %1 conexões simultâneas foi atingido. "
                       "Tente novamente mais tarde.")
            .arg(maxConnections));
    return wire::MessageCodec::encode(RpcResponse::failure(QJsonValue::Null, error).toJson());
}

// A batch that cannot run at all gets its one answer here; any other is kept for continueBatch().
std::optional<QByteArray> Dispatcher::startBatch(const QJsonArray& batch, qsizetype textBytes) {
    if (batch.isEmpty()) {
        const RpcError error(ErrorCode::InvalidRequest,
                             QStringLiteral("Lote vazio: envie ao menos uma requisição."));
        return answerText(RpcResponse::failure(QJsonValue::Null, error).toJson());
    }
    const qint64 maxRequests = m_context.limits.maxBatchRequests;
    // A batch of exactly maxRequests runs. A larger one is refused before its first request, so
    // the client can split it and send it again without repeating work.
    if (batch.size() > maxRequests) {
        const RpcError error(ErrorCode::InvalidRequest,
                             QStringLiteral("Lote grande demais: o limite é de %1 requisições. "
                                            "Nenhuma requisição do lote foi executada.")
                                 .arg(maxRequests));
        return answerText(RpcResponse::failure(QJsonValue::Null, error).toJson());
    }
    m_batch = Batch{batch, 0, QByteArray(), textBytes};
    return std::nullopt;
}

// Answers a request of a batch whose answers are already too long, without running it.
std::optional<QByteArray> Dispatcher::refuseInBatch(const QJsonValue& message) {
    const wire::RpcRequest request = wire::RpcRequest::fromJson(message);
    // A malformed request gets its own error even past the limit, as sending it again would not
    // help. A notification is dropped without a word, having no id to answer to.
    if (request.error())
        return answerText(RpcResponse::failure(request.id(), *request.error()).toJson());
    if (request.isNotification()) return std::nullopt;
    const RpcError error(
        ErrorCode::BatchAnswersTooLong,
        QStringLiteral("Requisição não executada: as respostas do lote passaram de %1 bytes. "
                       "Envie-a de novo em outro lote.")
            .arg(m_context.limits.maxBatchAnswerBytes));
    return answerText(RpcResponse::failure(request.id(), error).toJson());
}

// Runs one request and shapes its answer; null means that nothing is to be sent. A malformed
// message returns before the clock starts, so it does not appear in the call metrics.
std::optional<QByteArray> Dispatcher::handleMessage(const QJsonValue& message) {
    const wire::RpcRequest request = wire::RpcRequest::fromJson(message);
    if (request.error())
        return answerText(RpcResponse::failure(request.id(), *request.error()).toJson());
    QElapsedTimer clock;
    clock.start();
    CallOutcome outcome = invoke(request);
    // Counted before the notification test: a notification runs and is measured like any call, and
    // only its answer is dropped.
    countCall(request.method(), outcome, clock.nsecsElapsed());
    if (request.isNotification()) return std::nullopt;
    if (const RpcError* error = std::get_if<RpcError>(&outcome)) {
        return answerText(RpcResponse::failure(request.id(), *error).toJson());
    }
    // The text is moved, not copied, so that answerText() can write the envelope into the room
    // around it.
    if (EncodedResult* encoded = std::get_if<EncodedResult>(&outcome))
        return answerText(request.id(), std::move(*encoded));
    return answerText(RpcResponse::success(request.id(), std::get<QJsonValue>(outcome)).toJson());
}

CallOutcome Dispatcher::invoke(const wire::RpcRequest& request) {
    const QString& method = request.method();
    // Open and Authenticate come before the token check because they are what brings the token.
    if (method == QLatin1String(protocol::kOpen)) return open(request.params());
    if (method == QLatin1String(protocol::kAuthenticate)) return authenticate(request.params());
    if (tokenRequired() && !m_authenticated) return deny(Refusal::TokenMissing);
    // The last dot divides the name, so "A.B.Get" is method "Get" of module "A.B". A qualified
    // call needs no earlier Open and leaves the open module unchanged.
    const qsizetype dot = method.lastIndexOf(u'.');
    if (dot >= 0) return callModule(method.left(dot), method.mid(dot + 1), request.params());
    if (m_openModule.isEmpty()) {
        return RpcError(ErrorCode::NoModuleOpen,
                        QStringLiteral("Nenhum módulo aberto: chame \"Open\" antes de \"%1\", "
                                       "ou qualifique o método com o nome do módulo.")
                            .arg(method));
    }
    return callModule(m_openModule, method, request.params());
}

// Open(name), Open(name, token) or Open(name, token, operator); the token may be empty when the
// server asks for none, and the operator empty when the client knows none. Every parameter is
// checked before the session changes, so a refused Open leaves it as it was.
CallOutcome Dispatcher::open(const QJsonArray& params) {
    const bool shapeOk = params.size() >= 1 && params.size() <= 3 &&
                         std::all_of(params.cbegin(), params.cend(),
                                     [](const QJsonValue& v) { return v.isString(); });
    if (!shapeOk) {
        return RpcError(ErrorCode::InvalidParams,
                        QStringLiteral("Open espera o nome do módulo e, opcionalmente, o token de "
                                       "acesso e o código do operador da sessão (textos)."));
    }
    std::optional<QString> tokenOperator;
    // A token sent here is checked even when the connection has already authenticated, so a wrong
    // one is still denied. An authenticated client may leave it out and pass the name alone.
    if (params.size() >= 2 && tokenRequired()) {
        tokenOperator = m_context.token->operatorOf(params.at(1).toString());
        if (!tokenOperator) return deny(Refusal::TokenWrong);
    }
    if (tokenRequired() && !m_authenticated && !tokenOperator) return deny(Refusal::TokenMissing);
    const QString operatorCode = params.size() == 3 ? params.at(2).toString() : QString();
    if (!operatorCode.isEmpty()) {
        if (std::optional<QString> reason = InputRules::checkOperatorCode(operatorCode))
            return RpcError(
                ErrorCode::InvalidParams,
                QStringLiteral("Parâmetro 3 (operador da sessão) de Open: %1").arg(*reason));
    }
    const QString name = params.at(0).toString();
    if (!m_context.modules.contains(name)) {
        return RpcError(ErrorCode::UnknownModule,
                        QStringLiteral("Módulo desconhecido: %1.").arg(name));
    }
    // The token is accepted before the operator parameter is looked at, because acceptToken() may
    // set provenByToken. If the token is tied to 000000000012 and the third parameter names
    // another operator, the session stays with 000000000012. With a bare token and no proven
    // identity, the parameter is taken as given.
    if (tokenOperator) acceptToken(*tokenOperator);
    if (!operatorCode.isEmpty() && !m_identity.provenByToken)
        m_identity.operatorCode = operatorCode;
    // Only the name is kept; the module itself is created at its first call, by module().
    m_openModule = name;
    return QJsonObject{{"module", name}, {"features", serverFeatures()}};
}

// Authenticate(token). Without a token file any token is accepted, so a client can always send it.
CallOutcome Dispatcher::authenticate(const QJsonArray& params) {
    if (params.size() != 1 || !params.at(0).isString()) {
        return RpcError(ErrorCode::InvalidParams,
                        QStringLiteral("Authenticate espera o token de acesso (texto)."));
    }
    if (tokenRequired()) {
        const std::optional<QString> tokenOperator =
            m_context.token->operatorOf(params.at(0).toString());
        if (!tokenOperator) return deny(Refusal::TokenWrong);
        acceptToken(*tokenOperator);
    }
    // Already set by acceptToken() when a token is required, so this line matters only for a
    // server without one.
    m_authenticated = true;
    return QJsonObject{{"authenticated", true}};
}

// A bare token authenticates but leaves m_identity alone, so an operator set earlier in the
// session remains.
void Dispatcher::acceptToken(const QString& tiedTo) {
    m_authenticated = true;
    if (!tiedTo.isEmpty())
        m_identity = SessionIdentity{.operatorCode = tiedTo, .provenByToken = true};
}

CallOutcome Dispatcher::callModule(const QString& moduleName, const QString& method,
                                   const QJsonArray& params) {
    RemoteDataModule* target = module(moduleName);
    if (!target)
        return RpcError(ErrorCode::UnknownModule,
                        QStringLiteral("Módulo desconhecido: %1.").arg(moduleName));
    return target->call(method, params);
}

bool Dispatcher::tokenRequired() const {
    return m_context.token.has_value();
}

// Builds the error and marks the connection for closing; the flags reach the caller through
// reply(), together with the answer. A missing and a wrong token get the same text, and only
// m_refusal tells them apart. The close flag also stops a running batch.
RpcError Dispatcher::deny(Refusal why) {
    m_closeRequested = true;
    m_refusal = why;
    return RpcError(
        ErrorCode::AccessDenied,
        QStringLiteral(
            "Acesso negado: token de acesso ausente ou inválido. A conexão será encerrada."));
}

// Finds a module of this dispatcher, creating it on first use with the session's identity of that
// moment. m_modules owns it, and later calls get the same object. A name for which create() gives
// nothing is not stored, so a later call tries again.
RemoteDataModule* Dispatcher::module(const QString& name) {
    auto it = m_modules.find(name);
    if (it == m_modules.end()) {
        std::unique_ptr<RemoteDataModule> created =
            m_context.modules.create(name, m_database, m_identity);
        if (!created) return nullptr;
        it = m_modules.emplace(name, std::move(created)).first;
    }
    return it->second.get();
}

}  // namespace kov::appserver
