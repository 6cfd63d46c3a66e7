// A lost connection is told apart from a refused statement by the connection's own status, so
// that the caller can answer "unavailable" and reconnect before the next call.
#include "storage/postgres/PostgresConnection.h"

#include <libpq-fe.h>
#include <poll.h>

#include <QtEndian>
#include <array>
#include <charconv>
#include <memory>
#include <vector>

namespace kov::appserver {

namespace {

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

class PostgresRow : public SqlRow {
public:
    PostgresRow(const PGresult* result, int row) : m_result(result), m_row(row) {}
    bool isNull(int column) const override { return PQgetisnull(m_result, m_row, column); }
    std::string_view text(int column) const override {
        return std::string_view(PQgetvalue(m_result, m_row, column),
                                size_t(PQgetlength(m_result, m_row, column)));
    }
    std::optional<std::string_view> nullableText(int column) const override {
        if (PQgetisnull(m_result, m_row, column)) return std::nullopt;
        return text(column);
    }
    // Binary integers arrive in network order, as int2, int4 or int8.
    qint64 integer(int column) const override {
        const char* bytes = PQgetvalue(m_result, m_row, column);
        switch (PQgetlength(m_result, m_row, column)) {
            case 2:
                return qFromBigEndian<qint16>(bytes);
            case 4:
                return qFromBigEndian<qint32>(bytes);
            case 8:
                return qFromBigEndian<qint64>(bytes);
            default:
                return 0;
        }
    }

private:
    const PGresult* m_result;
    int m_row;
};

// Class 57P: operator intervention ending sessions (shutdown, crash of another backend,
// failover); class 08: connection exceptions.
bool sessionEnds(const char* state) {
    const QByteArray code(state ? state : "");
    return code.startsWith("57P") || code.startsWith("08");
}

// The rows of a whole result, which libpq has received before the first is read.
class PostgresCursor : public SqlCursor {
public:
    explicit PostgresCursor(const PGresult* result)
        : m_row(result, -1), m_result(result), m_rows(PQntuples(result)) {}
    bool next() override {
        if (m_index + 1 >= m_rows) return false;
        m_row = PostgresRow(m_result, ++m_index);
        return true;
    }
    bool isNull(int column) const override { return m_row.isNull(column); }
    std::string_view text(int column) const override { return m_row.text(column); }
    std::optional<std::string_view> nullableText(int column) const override {
        return m_row.nullableText(column);
    }
    qint64 integer(int column) const override { return m_row.integer(column); }

private:
    PostgresRow m_row;
    const PGresult* m_result;
    int m_rows;
    int m_index = -1;
};

// "... WHERE A = ? AND B = ?" becomes "... WHERE A = $1 AND B = $2". The statements are the
// server's own and hold no '?' inside literals.
QByteArray numberedParameters(const char* sql, int* count) {
    QByteArray text;
    *count = 0;
    for (const char* c = sql; *c; ++c) {
        if (*c != '?') {
            text += *c;
            continue;
        }
        text += '$';
        text += QByteArray::number(++*count);
    }
    return text;
}

// libpq's form of a statement's values: C strings, null for SQL NULL.
std::vector<const char*> parameterTexts(const std::vector<std::optional<std::string>>& values) {
    std::vector<const char*> texts;
    texts.reserve(values.size());
    for (const std::optional<std::string>& value : values)
        texts.push_back(value ? value->c_str() : nullptr);
    return texts;
}

}  // namespace

PostgresConnection::PostgresConnection(Keywords keywords) : m_keywords(std::move(keywords)) {}

PostgresConnection::~PostgresConnection() {
    close();
}

void PostgresConnection::close() {
    m_statements.clear();
    m_pending.clear();
    if (m_conn) PQfinish(m_conn);
    m_conn = nullptr;
}

std::optional<SqlError> PostgresConnection::connect() {
    close();
    std::vector<const char*> keys;
    std::vector<const char*> values;
    for (const auto& [key, value] : m_keywords) {
        keys.push_back(key.constData());
        values.push_back(value.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    m_conn = PQconnectdbParams(keys.data(), values.data(), 0);
    if (PQstatus(m_conn) == CONNECTION_OK) {
        m_farewell = false;
        PQsetNoticeReceiver(m_conn, &PostgresConnection::noticed, this);
        return std::nullopt;
    }
    QString text = QString::fromUtf8(PQerrorMessage(m_conn)).section(u'\n', 0, 0).trimmed();
    close();
    return SqlError{SqlError::Kind::Lost, "connect", text};
}

// Notices ("relation already exists, skipping") would reach stderr as they are, and their text
// can quote values: none is shown. One that says the session ends marks the connection lost.
void PostgresConnection::noticed(void* self, const pg_result* notice) {
    const char* state = PQresultErrorField(notice, PG_DIAG_SQLSTATE);
    const char* severity = PQresultErrorField(notice, PG_DIAG_SEVERITY_NONLOCALIZED);
    const QByteArray level(severity ? severity : "");
    if (sessionEnds(state) || level == "FATAL" || level == "PANIC")
        static_cast<PostgresConnection*>(self)->m_farewell = true;
}

// A server that ends an idle session (restart, failover, administrator) first says why
// (FATAL 57P01, or a warning with that code on an immediate shutdown) and then closes; both can
// arrive in one read, which leaves libpq's status good until a later read meets the end. So
// what arrived is parsed here (PQisBusy: the farewell goes to noticed()), before a call sends
// anything on a connection that is already gone.
bool PostgresConnection::isLost() {
    if (!m_conn || PQstatus(m_conn) != CONNECTION_OK || m_farewell) return true;
    pollfd socket{PQsocket(m_conn), POLLIN, 0};
    if (::poll(&socket, 1, 0) <= 0) return false;
    if (!PQconsumeInput(m_conn)) return true;
    PQisBusy(m_conn);
    return m_farewell || PQstatus(m_conn) != CONNECTION_OK;
}

QByteArray PostgresConnection::prepared(const char* sql, int parameterCount,
                                        std::optional<SqlError>* error) {
    const auto found = m_statements.find(sql);
    if (found != m_statements.end()) return found->second;
    int count = 0;
    const QByteArray text = numberedParameters(sql, &count);
    Q_ASSERT(count == parameterCount);
    const QByteArray name = "kov" + QByteArray::number(qulonglong(m_statements.size() + 1));
    const Result result(PQprepare(m_conn, name.constData(), text.constData(), count, nullptr));
    if ((*error = resultError(result.get()))) return QByteArray();
    m_statements.emplace(sql, name);
    return name;
}

PostgresConnection::Pending PostgresConnection::bound(const char* sql,
                                                      std::span<const SqlValue> values,
                                                      std::optional<SqlError>* error) {
    Pending statement{nullptr, prepared(sql, int(values.size()), error), {}};
    if (*error) return statement;
    statement.values.reserve(values.size());
    for (const SqlValue& value : values) {
        switch (value.kind()) {
            case SqlValue::Kind::Null:
                statement.values.emplace_back();
                break;
            case SqlValue::Kind::Text:
                statement.values.emplace_back(std::string(value.textValue()));
                break;
            case SqlValue::Kind::Integer: {
                std::array<char, 24> digits;
                char* end = std::to_chars(digits.data(), digits.data() + digits.size(),
                                          value.integerValue())
                                .ptr;
                statement.values.emplace_back(std::string(digits.data(), end));
                break;
            }
        }
    }
    return statement;
}

std::optional<SqlError> PostgresConnection::hold(const char* sql, std::span<const SqlValue> values,
                                                 int tag) {
    if (!m_conn) return SqlError{SqlError::Kind::Lost, "closed", QStringLiteral("sem conexão")};
    if (!inTransaction()) {
        std::optional<SqlError> failed = run(sql, values, nullptr, nullptr);
        if (failed) failed->tag = tag;
        return failed;
    }
    std::optional<SqlError> error;
    Pending statement = bound(sql, values, &error);
    if (error) return error;
    statement.tag = tag;
    m_pending.push_back(std::move(statement));
    return std::nullopt;
}

std::optional<SqlError> PostgresConnection::run(const char* sql, std::span<const SqlValue> values,
                                                const RowVisitor& visit, qint64* changes) {
    if (!m_conn) return SqlError{SqlError::Kind::Lost, "closed", QStringLiteral("sem conexão")};
    std::optional<SqlError> error;
    Pending statement = bound(sql, values, &error);
    if (error) return error;
    const bool resultRead = visit || changes;
    const bool holding = inTransaction();
    m_pending.push_back(std::move(statement));
    if (!resultRead && holding) return std::nullopt;
    OwnedResult result(nullptr, PQclear);
    if ((error = sendPending(&result))) return error;
    if (visit) {
        const int rows = PQntuples(result.get());
        for (int row = 0; row < rows; ++row) visit(PostgresRow(result.get(), row));
    }
    if (changes) {
        const char* tuples = PQcmdTuples(result.get());
        *changes = 0;
        std::from_chars(tuples, tuples + qstrlen(tuples), *changes);
    }
    return std::nullopt;
}

std::optional<SqlError> PostgresConnection::read(const char* sql, std::span<const SqlValue> values,
                                                 const CursorReader& read) {
    if (!m_conn) return SqlError{SqlError::Kind::Lost, "closed", QStringLiteral("sem conexão")};
    std::optional<SqlError> error;
    Pending statement = bound(sql, values, &error);
    if (error) return error;
    m_pending.push_back(std::move(statement));
    OwnedResult result(nullptr, PQclear);
    if ((error = sendPending(&result))) return error;
    PostgresCursor rows(result.get());
    read(rows);
    return std::nullopt;
}

bool PostgresConnection::inTransaction() const {
    return !m_pending.empty() || PQtransactionStatus(m_conn) == PQTRANS_INTRANS;
}

bool PostgresConnection::send(const Pending& statement) {
    if (statement.sql)
        return PQsendQueryParams(m_conn, statement.sql, 0, nullptr, nullptr, nullptr, nullptr, 0);
    const std::vector<const char*> texts = parameterTexts(statement.values);
    return PQsendQueryPrepared(m_conn, statement.name.constData(), int(texts.size()), texts.data(),
                               nullptr, nullptr, 1);
}

std::optional<SqlError> PostgresConnection::sendPending(OwnedResult* last) {
    const std::vector<Pending> queue = std::exchange(m_pending, {});
    if (queue.size() > 1) return sendPipeline(queue, last);
    const Pending& only = queue.front();
    if (only.sql) {
        last->reset(PQexec(m_conn, only.sql));
    } else {
        const std::vector<const char*> texts = parameterTexts(only.values);
        last->reset(PQexecPrepared(m_conn, only.name.constData(), int(texts.size()), texts.data(),
                                   nullptr, nullptr, 1));
    }
    std::optional<SqlError> failed = resultError(last->get());
    if (failed) failed->tag = only.tag;
    return failed;
}

// After a failure the server skips the rest of the pipeline (each skipped statement comes back
// aborted): the failure is the answer. A pipeline that cannot be closed leaves the connection
// unusable, and it is dropped, to be made again before the next call.
std::optional<SqlError> PostgresConnection::sendPipeline(const std::vector<Pending>& queue,
                                                         OwnedResult* last) {
    if (!PQenterPipelineMode(m_conn)) return resultError(nullptr);
    bool sent = true;
    for (const Pending& statement : queue) sent = sent && send(statement);
    sent = sent && PQpipelineSync(m_conn);
    std::optional<SqlError> failed;
    for (size_t i = 0; sent && i < queue.size(); ++i) {
        last->reset(PQgetResult(m_conn));
        while (PGresult* more = PQgetResult(m_conn)) PQclear(more);
        const ExecStatusType status = last->get() ? PQresultStatus(last->get()) : PGRES_FATAL_ERROR;
        if (!failed && status != PGRES_PIPELINE_ABORTED) {
            failed = resultError(last->get());
            if (failed) failed->tag = queue[i].tag;
        }
    }
    while (PGresult* sync = PQgetResult(m_conn)) {
        const bool end = PQresultStatus(sync) == PGRES_PIPELINE_SYNC;
        PQclear(sync);
        if (end) break;
    }
    if (sent && PQexitPipelineMode(m_conn)) return failed;
    const QString text = QString::fromUtf8(PQerrorMessage(m_conn)).section(u'\n', 0, 0).trimmed();
    close();
    return SqlError{SqlError::Kind::Lost, "pipeline", text};
}

std::optional<SqlError> PostgresConnection::begin(const char* sql) {
    if (!m_conn) return SqlError{SqlError::Kind::Lost, "closed", QStringLiteral("sem conexão")};
    m_pending.push_back(Pending{sql, {}, {}});
    return std::nullopt;
}

std::optional<SqlError> PostgresConnection::execute(const char* sql) {
    if (!m_conn) return SqlError{SqlError::Kind::Lost, "closed", QStringLiteral("sem conexão")};
    m_pending.push_back(Pending{sql, {}, {}});
    OwnedResult result(nullptr, PQclear);
    return sendPending(&result);
}

// A lost connection holds no transaction any more; a held-back BEGIN is an open one.
bool PostgresConnection::inAutocommit() {
    if (!m_pending.empty()) return false;
    return !m_conn || PQstatus(m_conn) != CONNECTION_OK ||
           PQtransactionStatus(m_conn) == PQTRANS_IDLE;
}

std::optional<SqlError> PostgresConnection::resultError(pg_result* result) const {
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return std::nullopt;
    if (PQstatus(m_conn) != CONNECTION_OK) {
        return SqlError{SqlError::Kind::Lost, "connection",
                        QString::fromUtf8(PQerrorMessage(m_conn)).section(u'\n', 0, 0).trimmed()};
    }
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    // A server shutting down or restarting sends its error before it closes the socket, so the
    // connection may still look good here: the code says it is going.
    return SqlError{sessionEnds(state) ? SqlError::Kind::Lost : SqlError::Kind::Failed,
                    QByteArray(state ? state : ""),
                    QString::fromUtf8(primary ? primary : PQerrorMessage(m_conn))};
}

}  // namespace kov::appserver
