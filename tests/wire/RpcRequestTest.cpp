// Which JSON values are requests, notifications or invalid, and the id an error answers.
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "wire/MessageCodec.h"
#include "wire/RpcRequest.h"
#include "wire/RpcResponse.h"

namespace kov::wire {
namespace {

// The three outcomes a JSON value can have as a request. Notification and Invalid are checked
// through isNotification() and error(), and a Call is what has neither.
enum class Kind { Call, Notification, Invalid };

// One JSON text and how it must be classified. For the kinds without an error, errorCode is 0 and
// is never compared.
struct RequestCase {
    const char* name;
    QByteArray json;
    Kind kind;
    int errorCode;  // Kind::Invalid
    // The id an answer would carry: null when the request has none or when its id is of a type
    // that can't be used, such as an object.
    QJsonValue id;
};

class RpcRequestTest : public testing::TestWithParam<RequestCase> {};

TEST_P(RpcRequestTest, Classifies) {
    const RequestCase& input = GetParam();
    // The decoded value is dereferenced unchecked, so every json text in the table must be valid
    // JSON, even in the Invalid cases.
    const RpcRequest request = RpcRequest::fromJson(*MessageCodec::decode(input.json, nullptr));
    // An invalid request must not count as a notification, even when it has no id, because it
    // still has to be answered with an error.
    EXPECT_EQ(request.isNotification(), input.kind == Kind::Notification);
    ASSERT_EQ(request.error().has_value(), input.kind == Kind::Invalid);
    if (request.error()) {
        EXPECT_EQ(static_cast<int>(request.error()->code()), input.errorCode);
    }
    EXPECT_EQ(request.id(), input.id);
}

// Params given by name are a well-formed request that can't be served, hence -32602, while params
// that are a plain string make the request itself invalid, -32600. An id of null is present, so
// that request stays a call.
INSTANTIATE_TEST_SUITE_P(
    Cases, RpcRequestTest,
    testing::Values(
        RequestCase{"Call", R"({"jsonrpc":"2.0","id":3,"method":"Open","params":["m"]})",
                    Kind::Call, 0, 3},
        RequestCase{"StringId", R"({"jsonrpc":"2.0","id":"a","method":"Open"})", Kind::Call, 0,
                    "a"},
        RequestCase{"NullIdIsStillACall", R"({"jsonrpc":"2.0","id":null,"method":"Open"})",
                    Kind::Call, 0, QJsonValue::Null},
        RequestCase{"Notification", R"({"jsonrpc":"2.0","method":"Open","params":[]})",
                    Kind::Notification, 0, QJsonValue::Null},
        RequestCase{"NotAnObject", "7", Kind::Invalid, -32600, QJsonValue::Null},
        RequestCase{"WrongVersion", R"({"jsonrpc":"1.0","id":4,"method":"Open"})", Kind::Invalid,
                    -32600, 4},
        RequestCase{"MethodNotText", R"({"jsonrpc":"2.0","id":5,"method":1})", Kind::Invalid,
                    -32600, 5},
        RequestCase{"ObjectId", R"({"jsonrpc":"2.0","id":{},"method":"Open"})", Kind::Invalid,
                    -32600, QJsonValue::Null},
        RequestCase{"ParamsNotAList", R"({"jsonrpc":"2.0","id":6,"method":"Open","params":"m"})",
                    Kind::Invalid, -32600, 6},
        RequestCase{"NamedParams", R"({"jsonrpc":"2.0","id":7,"method":"Open","params":{"a":1}})",
                    Kind::Invalid, -32602, 7},
        RequestCase{"InvalidWithoutIdIsAnswered", R"({"jsonrpc":"2.0","method":2})", Kind::Invalid,
                    -32600, QJsonValue::Null}),
    [](const testing::TestParamInfo<RequestCase>& info) { return std::string(info.param.name); });

// Builds each message, turns it into JSON and reads it back, so that toJson() and fromJson() must
// agree on both sides.
TEST(RpcRoundTripTest, RequestAndResponsesSurviveTheirJsonForm) {
    const RpcRequest call = RpcRequest::call(9, "Open", {"m"});
    const RpcRequest back = RpcRequest::fromJson(call.toJson());
    EXPECT_EQ(back.method(), "Open");
    EXPECT_EQ(back.params(), QJsonArray{"m"});
    EXPECT_EQ(back.id(), 9);
    EXPECT_TRUE(
        RpcRequest::fromJson(RpcRequest::notification("Open", {}).toJson()).isNotification());

    const std::optional<RpcResponse> ok =
        RpcResponse::fromJson(RpcResponse::success(9, QJsonObject{{"x", 1}}).toJson());
    ASSERT_TRUE(ok);
    EXPECT_FALSE(ok->isError());
    EXPECT_EQ(ok->result(), QJsonObject({{"x", 1}}));
    const std::optional<RpcResponse> error = RpcResponse::fromJson(
        RpcResponse::failure(9, RpcError(ErrorCode::NoModuleOpen, "m")).toJson());
    // Both conditions are asserted at once because the next line dereferences the error.
    ASSERT_TRUE(error && error->isError());
    EXPECT_EQ(error->error()->code(), ErrorCode::NoModuleOpen);
    // A response with neither a result nor an error is refused.
    EXPECT_FALSE(RpcResponse::fromJson(QJsonObject{{"jsonrpc", "2.0"}, {"id", 1}}));
}

}  // namespace
}  // namespace kov::wire
