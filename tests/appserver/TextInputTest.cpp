// Text that is not text, put in each string of each method's request, against the real server
// on each database: a lone surrogate, invalid UTF-8 or a raw control character anywhere is one
// -32700 and runs nothing; an escaped U+0000 parses and is refused where it would be stored; a
// non-character parses and is stored.
#include <QJsonDocument>

#include "ServerTest.h"
#include "TestRequests.h"

namespace kov::appserver::test {
namespace {

// The mark in a request line that the text under test replaces, inside a JSON string.
constexpr char kMark[] = "@MARK@";

// RpcError is a JSON-RPC error object, Failure a result whose status has ok false, and Ok a result
// whose status does not have ok false.
enum class Outcome { RpcError, Failure, Ok };

// mismatch() reads errorCode only for RpcError and messagePart only for Failure; elsewhere they
// are filler.
struct Expected {
    Outcome outcome;
    int errorCode = 0;    // Outcome::RpcError
    QString messagePart;  // Outcome::Failure
};

Expected rpcError(int code) {
    return {Outcome::RpcError, code, {}};
}
Expected failure(QString part) {
    return {Outcome::Failure, 0, std::move(part)};
}
const Expected kOk{Outcome::Ok, 0, {}};

// A string of a request and what the server answers when it holds an escaped U+0000 or a
// non-character. `line` gets the day an insert may use, so that each text inserts a day of its own.
struct Field {
    // Becomes part of the GoogleTest name, so it must hold only letters, digits and underscores,
    // and be unique among the fields.
    std::string name;
    // The line must contain kMark, which withText() looks for. The lambdas capture by value
    // because they outlive fields().
    std::function<QByteArray(double freeDay)> line;
    Expected withNul;
    Expected withNonCharacter;
    bool stores = false;  // an accepted non-character is written
};

// Without this, GoogleTest would print the bytes of the struct in its messages.
void PrintTo(const Field& field, std::ostream* out) {
    *out << field.name;
}

struct BadText {
    const char* name;
    QByteArray bytes;  // as they appear between the quotes
    bool parses;
    bool nul;  // parses, and holds U+0000
};

const BadText kTexts[] = {
    {"EscapedLoneHighSurrogate", "\\ud800", false, false},
    {"EscapedLoneLowSurrogate", "\\udfff", false, false},
    {"EscapedSurrogatesInverted", "\\udc00\\ud800", false, false},
    {"EscapedHighSurrogateThenLetter", "\\ud83dx", false, false},
    {"InvalidUtf8Byte", "\xff", false, false},
    {"TruncatedUtf8", "\xc3", false, false},
    {"OverlongUtf8", "\xc0\xaf", false, false},
    {"Utf8EncodedSurrogate", "\xed\xa0\x80", false, false},
    {"RawNul", QByteArray("\0", 1), false, false},
    {"RawControl", "\x1f", false, false},
    {"RawTab", "\t", false, false},
    {"RawCarriageReturn", "\r", false, false},
    {"EscapedNul", "\\u0000", true, true},
    {"EscapedNonCharacter", "\\uffff", true, false},
    {"RawNonCharacter", "\xef\xbf\xbe", true, false},
};

// Day 46016, the date of the row that SetUp() saves and that must still be there at the end.
const double kNatal = ole(2025, 12, 25);
// Eleven zeros and the mark: a text that parses to one character makes a code of twelve, so the
// length is right and only the character is wrong.
const QString kCode = QStringLiteral("00000000000") + QLatin1String(kMark);
const QString kNatalRow = QStringLiteral("000000000001|2025-12-25|Natal");

QByteArray call(const QString& method, const QJsonArray& params) {
    return requestLine(7, qualified(method), params);
}

QByteArray saveLine(const QJsonObject& change) {
    return call("SetFeriOper", {changeLog({change})});
}

// The two answers of each entry cover only the texts that parse; for the others the test itself
// expects -32700, whatever the field.
std::vector<Field> fields() {
    const QString mark = QLatin1String(kMark);
    QJsonArray markedFields = feriOperFields();
    QJsonObject description = markedFields.at(2).toObject();
    description.insert("name", "DSFERIOPER" + mark);
    // at() and toObject() give copies, so the renamed DSFERIOPER field has to be put back into the
    // array.
    markedFields.replace(2, description);
    const Expected badCode = failure("12 dígitos");
    return {
        {"OpenModuleName", [=](double) { return requestLine(7, "Open", {kModule + mark}); },
         rpcError(-32001), rpcError(-32001)},
        {"MethodName", [=](double) { return call("GetFeriOper" + mark, {kOperator1}); },
         rpcError(-32601), rpcError(-32601)},
        {"AuthenticateToken", [=](double) { return requestLine(7, "Authenticate", {mark}); }, kOk,
         kOk},
        {"RequestId",
         [=](double) {
             // Written by hand because requestLine() takes only a number as id, and the mark must
             // sit in a string.
             return QByteArray("{\"jsonrpc\":\"2.0\",\"id\":\"") + kMark + "\",\"method\":\"" +
                    qualified("GetFeriOper").toUtf8() + "\",\"params\":[\"\"]}\n";
         },
         kOk, kOk},
        {"MemberName",
         [=](double) {
             QByteArray line = call("GetFeriOper", {""});
             // Drops the closing brace and the line feed, so that one more member, named by the
             // mark, can be added before both are written again.
             line.chop(2);
             return line + ",\"" + kMark + "\":1}\n";
         },
         kOk, kOk},
        {"GetFeriOperCode", [=](double) { return call("GetFeriOper", {kCode}); }, badCode, badCode},
        {"GetPesqOperCode",
         [=](double) {
             return call("GetPesqOper", {kCode, date(kNatal)});
         },
         badCode, badCode},
        {"GetDtFeriOperCode",
         [=](double) {
             return call("GetDtFeriOper", {kCode, dateRef(kNatal), dateRef(kNatal)});
         },
         badCode, badCode},
        {"SetDtFeriOperCode",
         [=](double) {
             return call("SetDtFeriOper", {kCode, dateRef(kNatal), dateRef(kNatal)});
         },
         badCode, badCode},
        {"SetFeriOperCode", [=](double day) { return saveLine(insertChange(kCode, day, "Dia")); },
         badCode, badCode},
        {"SetFeriOperDescription",
         [=](double day) { return saveLine(insertChange(kOperator1, day, "Dia" + mark)); },
         failure("caractere nulo"), kOk, true},
        {"SetFeriOperOldDescription",
         [=](double) {
             // The stored description is plain "Natal", so an old value with a non-character after
             // it matches no row, and the server reports the day as changed or deleted.
             return saveLine(modifyChange(dayValues(kOperator1, kNatal, "Natal" + mark),
                                          dayValues(kOperator1, kNatal, "Natal")));
         },
         failure("caractere nulo"), failure("alterado ou excluído")},
        {"SetFeriOperKind",
         [=](double day) {
             return saveLine(
                 {{"kind", "insert" + mark}, {"new", dayValues(kOperator1, day, "Dia")}});
         },
         failure("kind"), failure("kind")},
        {"SetFeriOperFieldName",
         [=](double day) {
             // The row itself is valid; only the name in the field list is wrong.
             return call("SetFeriOper", {changeLogWithFields(
                                            markedFields, {insertChange(kOperator1, day, "Dia")})});
         },
         failure("campos"), failure("campos")},
    };
}

QByteArray withText(QByteArray line, const QByteArray& text) {
    const qsizetype at = line.indexOf(kMark);
    Q_ASSERT(at >= 0);
    // The swap is made on the finished bytes, because QJsonDocument would escape or alter such
    // text while writing it. sizeof counts the terminating zero: 7 - 1 = 6 bytes are replaced.
    return line.replace(at, qsizetype(sizeof kMark - 1), text);
}

// Empty when the answer is the expected one; else what came instead.
QString mismatch(const QJsonObject& answer, const Expected& expected) {
    // Missing members read as empty objects, so an answer of an unexpected shape needs no check of
    // its own.
    const QJsonObject status = answer.value("result").toObject().value("status").toObject();
    const QJsonObject error = answer.value("error").toObject();
    bool right = false;
    switch (expected.outcome) {
        case Outcome::RpcError:
            right = error.value("code").toInt() == expected.errorCode;
            break;
        case Outcome::Failure:
            // Compared with false rather than read by toBool(), which would also take a missing ok
            // for a failure.
            right = status.value("ok") == false &&
                    status.value("message").toString().contains(expected.messagePart);
            break;
        case Outcome::Ok:  // session methods answer without a status
            right = answer.contains("result") && status.value("ok") != false;
            break;
    }
    return right ? QString()
                 : QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

class TextInputTest : public ServerTest,
                      public testing::WithParamInterface<std::tuple<TestBackend, Field>> {
protected:
    void SetUp() override {
        startServer(std::get<0>(GetParam()));
        // A skip or fatal failure inside startServer() returns only from that function, so SetUp()
        // has to stop here before it uses a server that may not run.
        if (IsSkipped() || HasFatalFailure()) return;
        save({insertChange(kOperator1, kNatal, "Natal")});
    }
};

TEST_P(TextInputTest, BadTextIsAParseErrorAndTheRestIsRefusedWhereStored) {
    const Field& field = std::get<1>(GetParam());
    RpcClient client(port());
    // Moves on only after a stored text, so the next insert finds a free day: one non-character
    // goes to 46017, the next to 46018.
    double freeDay = kNatal + 1;
    for (const BadText& text : kTexts) {
        const QStringList before = database().rows();
        client.send(withText(field.line(freeDay), text.bytes));
        // A missing reply becomes an empty object, which fits no outcome, so the comparison below
        // fails.
        const QJsonObject answer = client.readReply().value_or(QJsonValue()).toObject();
        const Expected expected = !text.parses ? rpcError(-32700)
                                  : text.nul   ? field.withNul
                                               : field.withNonCharacter;
        EXPECT_EQ(mismatch(answer, expected), QString()) << text.name;
        const QStringList after = database().rows();
        if (field.stores && text.parses && !text.nul) {
            // One more row proves the write.
            EXPECT_EQ(after.size(), before.size() + 1) << text.name;
            freeDay += 1;
        } else {
            EXPECT_EQ(after, before) << text.name << ": written although refused";
        }
        // The same connection carries the next text, so a refusal must not close it.
        EXPECT_TRUE(client.isConnected()) << text.name;
    }
    EXPECT_TRUE(database().rows().contains(kNatalRow));
}

INSTANTIATE_TEST_SUITE_P(Fields, TextInputTest,
                         testing::Combine(testing::Values(TestBackend::Sqlite,
                                                          TestBackend::Postgres),
                                          testing::ValuesIn(fields())),
                         [](const testing::TestParamInfo<std::tuple<TestBackend, Field>>& info) {
                             // Each field runs once per backend, so the backend's name keeps the
                             // test names unique.
                             return backendName(std::get<0>(info.param)) + "_" +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace kov::appserver::test
