// Decoding frames into JSON values, scalars included; encoding values as single lines.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include "wire/MessageCodec.h"

namespace kov::wire {
namespace {

// One frame and what it must decode to; std::nullopt means the frame must be refused.
struct DecodeCase {
    const char* name;
    QByteArray frame;
    std::optional<QJsonValue> value;
};

class MessageCodecTest : public testing::TestWithParam<DecodeCase> {};

// Besides the value, checks that the error text is empty exactly when a value comes back, so a
// caller can rely on either sign.
TEST_P(MessageCodecTest, Decodes) {
    const DecodeCase& input = GetParam();
    QString error;
    const std::optional<QJsonValue> value = MessageCodec::decode(input.frame, &error);
    EXPECT_EQ(value, input.value);
    EXPECT_EQ(error.isEmpty(), input.value.has_value()) << error.toStdString();
}

// A frame holds exactly one JSON value: "42" decodes, while "1,2" and an object followed by "x"
// are refused whole, with no partial value. In Utf8 the bytes c3 a7 and c3 a3 are ç and ã.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageCodecTest,
    testing::Values(DecodeCase{"Object", "{\"a\":1}", QJsonObject{{"a", 1}}},
                    DecodeCase{"Array", "[1,\"b\"]", QJsonArray{1, "b"}},
                    DecodeCase{"Number", "42", QJsonValue(42)},
                    DecodeCase{"String", "\"Natal\"", QJsonValue("Natal")},
                    DecodeCase{"Utf8", "\"Confraterniza\xc3\xa7\xc3\xa3o\"",
                               QJsonValue(QString::fromUtf8("Confraternização"))},
                    DecodeCase{"TwoScalars", "1,2", std::nullopt},
                    DecodeCase{"Truncated", "{\"a\":", std::nullopt},
                    DecodeCase{"TrailingGarbage", "{\"a\":1}x", std::nullopt},
                    DecodeCase{"Garbage", "hello", std::nullopt},
                    DecodeCase{"Empty", "", std::nullopt}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

// A line feed inside a text must leave as a backslash and an n, so the only real line feed is the
// one that ends the message.
TEST(MessageCodecEncodeTest, OneCompactLinePerValue) {
    EXPECT_EQ(MessageCodec::encode(QJsonObject{{"a", QJsonArray{1, 2}}}), "{\"a\":[1,2]}\n");
    EXPECT_EQ(MessageCodec::encode(QJsonArray{QJsonObject{}}), "[{}]\n");
    EXPECT_EQ(MessageCodec::encode(QJsonValue("x\ny")), "\"x\\ny\"\n");
}

}  // namespace
}  // namespace kov::wire
