// The request side of one connection: decodes each frame, runs the calls, builds the answer.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QString>
#include <map>
#include <memory>
#include <optional>

#include "net/Session.h"
#include "rpc/RemoteDataModule.h"
#include "rpc/SessionIdentity.h"
#include "wire/RpcRequest.h"

namespace kov::appserver {

class Database;
struct ServerContext;

// Session state: which module "Open" chose, which module instances exist (one per name, made on
// first use, qualified calls included) and whether the connection has shown the token.
//
// Method resolution: "Open" and "Authenticate" are the session's own; a name with a dot is
// "<module>.<method>", split at the last dot; any other name goes to the open module.
// With a token required, every request but "Open" with the token and "Authenticate" is refused
// until the token has been shown; a refusal, or a wrong token, answers AccessDenied and asks for
// the connection to be closed. The dispatcher logs neither: the connection knows the peer, and
// delays and summarises refusals per address.
//
// Bounds (ServerContext::limits): a batch of more than maxBatchRequests is one InvalidRequest and
// nothing of it runs; once a batch's answers reach maxBatchAnswerBytes, its remaining requests
// are not run and each is answered BatchAnswersTooLong.
//
// The session's operator (who the history names) is the one the shown token is tied to in the
// token file; failing that, the one the client names as Open's third parameter.
class Dispatcher : public Session {
public:
    // A decoded request (a tree of JSON values) takes about this many times the bytes of its text.
    static constexpr int kDecodedRequestFactor = 4;

    Dispatcher(const ServerContext& context, Database& database);
    ~Dispatcher() override;

    // A batch gets one line holding the array of answers, processed in order and stopped at a
    // refusal that closes the connection.
    Reply handleFrame(QByteArrayView frame) override;
    Reply continueBatch() override;
    bool hasPendingBatch() const override { return m_batch.has_value(); }
    // Always false without a token required.
    bool hasShownToken() const override { return m_authenticated; }
    // The batch's answers so far, and its requests, taken as kDecodedRequestFactor times their
    // text.
    qsizetype heldBytes() const override;
    void dropBatch() override { m_batch.reset(); }
    // The answer to a message over the size bound, sent just before the connection is closed.
    static QByteArray tooLongLine(qsizetype maxMessageBytes);
    // The one line a client over the connection limit gets before the close.
    static QByteArray tooManyConnectionsLine(qint64 maxConnections);

private:
    // The compact text of the answer (none for a notification or a batch of them).
    std::optional<QByteArray> handleMessage(const QJsonValue& message);
    struct Batch {
        QJsonArray requests;
        qsizetype next = 0;
        QByteArray line;          // the answers so far, each written in and freed as it comes
        qsizetype textBytes = 0;  // the length of the batch's frame
    };

    Reply reply(std::optional<QByteArray> answer) const;
    std::optional<QByteArray> startBatch(const QJsonArray& batch, qsizetype textBytes);
    std::optional<QByteArray> refuseInBatch(const QJsonValue& message);
    CallOutcome invoke(const wire::RpcRequest& request);
    CallOutcome open(const QJsonArray& params);
    CallOutcome authenticate(const QJsonArray& params);
    CallOutcome callModule(const QString& moduleName, const QString& method,
                           const QJsonArray& params);
    bool tokenRequired() const;
    // The session has shown a right token, tied to that operator (empty for none).
    void acceptToken(const QString& tiedTo);
    wire::RpcError deny(Refusal why);
    RemoteDataModule* module(const QString& name);

    const ServerContext& m_context;
    Database& m_database;
    SessionIdentity m_identity;  // the modules keep a reference to it
    std::map<QString, std::unique_ptr<RemoteDataModule>> m_modules;
    QString m_openModule;
    bool m_authenticated = false;
    bool m_closeRequested = false;
    Refusal m_refusal = Refusal::None;
    std::optional<Batch> m_batch;
};

}  // namespace kov::appserver
