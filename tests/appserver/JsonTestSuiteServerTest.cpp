// Every parsing case of JSONTestSuite sent to the real server as one line, on one connection:
// a document that must parse gets one answer that is not -32700, one that must not gets exactly
// one -32700, a blank line gets nothing, and the connection serves the next line each time.
// The five documents that hold a line feed of their own cannot be one line and are left out.
#include <QJsonDocument>
#include <memory>

#include "JsonTestSuite.h"
#include "ServerTest.h"
#include "TestRequests.h"

namespace kov::appserver::test {
namespace {

constexpr int kParseError = -32700;

// The line the document is sent as, or null when it cannot be one line.
std::optional<QByteArray> asOneLine(QByteArray bytes) {
    if (bytes.endsWith('\n')) bytes.chop(1);
    if (bytes.contains('\n')) return std::nullopt;
    return bytes + '\n';
}

bool isBlank(const QByteArray& line) {
    return line.trimmed().isEmpty();
}

int errorCode(const QJsonValue& answer) {
    return answer.toObject().value("error").toObject().value("code").toInt();
}

// What came back before the answer to a request sent right after the document.
struct Answers {
    QList<QJsonValue> lines;
    bool connectionKept = false;
};

Answers answersTo(RpcClient& client, const QByteArray& line) {
    const QByteArray marker = requestLine(-1, "Open", {kModule});
    client.send(line + marker);
    Answers answers;
    while (std::optional<QJsonValue> reply = client.readReply()) {
        if (reply->toObject().value("id") == QJsonValue(-1)) {
            answers.connectionKept = true;
            break;
        }
        answers.lines.append(*reply);
    }
    return answers;
}

bool takenRightly(const SuiteDocument& document, const QByteArray& line, const Answers& answers) {
    if (!answers.connectionKept) return false;
    if (isBlank(line)) return answers.lines.isEmpty();
    if (answers.lines.size() != 1) return false;
    const bool parseError = errorCode(answers.lines.first()) == kParseError;
    return parseError != document.mustParse;
}

class JsonTestSuiteServerTest : public ServerTest {
protected:
    void SetUp() override { startServer(TestBackend::Sqlite); }
};

TEST_F(JsonTestSuiteServerTest, EveryOneLineDocumentIsAnsweredAsItsNameSays) {
    const QList<SuiteDocument> suite = jsonTestSuite();
    ASSERT_FALSE(suite.isEmpty()) << "JSONTestSuite not found in "
                                  << jsonTestSuiteFolder().toStdString()
                                  << " (the shared test data sits beside the source tree)";
    auto client = std::make_unique<RpcClient>(port());
    QStringList wrong;
    for (const SuiteDocument& document : suite) {
        const std::optional<QByteArray> line = asOneLine(document.bytes);
        if (!line) continue;
        const Answers answers = answersTo(*client, *line);
        if (!takenRightly(document, *line, answers)) {
            wrong.append(QStringLiteral("%1 (%2 line(s)%3)")
                             .arg(document.name)
                             .arg(answers.lines.size())
                             .arg(answers.connectionKept ? "" : ", connection lost"));
            if (!answers.connectionKept) client = std::make_unique<RpcClient>(port());
        }
    }
    EXPECT_TRUE(wrong.isEmpty()) << "taken wrongly: " << wrong.join(u' ').toStdString();
}

}  // namespace
}  // namespace kov::appserver::test
