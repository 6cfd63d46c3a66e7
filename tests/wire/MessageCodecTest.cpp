// Decoding frames into JSON values, scalars included; encoding values as single lines.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include "wire/MessageCodec.h"
#include "wire/RpcRequest.h"

namespace kov::wire {
namespace {

// One frame and what decoding it must give. An empty value means that the decoder must refuse the
// frame.
struct DecodeCase {
    const char* name;
    QByteArray frame;
    std::optional<QJsonValue> value;
};

class MessageCodecTest : public testing::TestWithParam<DecodeCase> {};

// Checks the value and the reason together: the error text must stay empty when a value comes back
// and must be filled when none does.
TEST_P(MessageCodecTest, Decodes) {
    const DecodeCase& input = GetParam();
    QString error;
    // The optional is compared whole, so a refusal where a value was expected fails the test
    // without dereferencing anything.
    const std::optional<QJsonValue> value = MessageCodec::decode(input.frame, &error);
    EXPECT_EQ(value, input.value);
    EXPECT_EQ(error.isEmpty(), input.value.has_value()) << error.toStdString();
}

// The number cases mark where a double's range ends: 18446744073709551616 (2 to the 64th) is taken
// as a double, 1e309 is refused as too large, and 1e-400 is refused because it would turn into
// zero, while 0e99999 really is zero and is taken. The raw NUL case passes its length, 4, since a
// plain literal would end at the NUL. The 1100 nested arrays go beyond the depth of 1024 that Qt's
// parser accepts.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageCodecTest,
    testing::Values(
        DecodeCase{"Object", "{\"a\":1}", QJsonObject{{"a", 1}}},
        DecodeCase{"Array", "[1,\"b\"]", QJsonArray{1, "b"}},
        DecodeCase{"Number", "42", QJsonValue(42)},
        DecodeCase{"String", "\"Natal\"", QJsonValue("Natal")},
        DecodeCase{"Utf8", "\"Confraterniza\xc3\xa7\xc3\xa3o\"",
                   QJsonValue(QString::fromUtf8("Confraternização"))},
        DecodeCase{"WhitespaceAround", " \t{\"a\" : [ 1 ] }\r ", QJsonObject{{"a", QJsonArray{1}}}},
        DecodeCase{"SurrogatePair", "\"\\ud834\\udd1e\"",
                   QJsonValue(QString::fromUtf8("\xf0\x9d\x84\x9e"))},
        DecodeCase{"EscapedNonCharacter", "\"\\ufffe\"", QJsonValue(QString(QChar(0xFFFE)))},
        DecodeCase{"RawNonCharacter", "\"\xef\xbf\xbf\"", QJsonValue(QString(QChar(0xFFFF)))},
        DecodeCase{"ZeroWidthNoBreakSpaceStartingStrings", "{\"\xef\xbb\xbfk\":\"\xef\xbb\xbfv\"}",
                   QJsonObject{{QString(QChar(0xFEFF)) + "k", QString(QChar(0xFEFF)) + "v"}}},
        DecodeCase{"EscapedNul", "\"a\\u0000\"", QJsonValue(QString("a") + QChar(0))},
        DecodeCase{"DotInsideAString", "[\"Dr. .5 2.\",0.5]", QJsonArray{"Dr. .5 2.", 0.5}},
        DecodeCase{"TabAndCrOutsideStrings", "[1,\t2\r]", QJsonArray{1, 2}},
        DecodeCase{"EscapedQuoteBeforeADot", "[\"\\\"\",\"\\\\\",\".\"]",
                   QJsonArray{"\"", "\\", "."}},
        DecodeCase{"LargestDouble", "1.7976931348623157e308", QJsonValue(1.7976931348623157e308)},
        DecodeCase{"Subnormal", "5e-324", QJsonValue(5e-324)},
        DecodeCase{"ZeroWithHugeExponent", "0e99999", QJsonValue(0.0)},
        DecodeCase{"IntegerBeyond64Bits", "18446744073709551616",
                   QJsonValue(18446744073709551616.0)},
        DecodeCase{"TwoScalars", "1,2", std::nullopt},
        DecodeCase{"TwoObjects", "{}{}", std::nullopt},
        DecodeCase{"ClosingBracketTooMany", "{\"a\":1}}", std::nullopt},
        DecodeCase{"Truncated", "{\"a\":", std::nullopt},
        DecodeCase{"TrailingGarbage", "{\"a\":1}x", std::nullopt},
        DecodeCase{"TrailingComment", "[1] // um", std::nullopt},
        DecodeCase{"Garbage", "hello", std::nullopt}, DecodeCase{"Empty", "", std::nullopt},
        DecodeCase{"OnlyWhitespace", " \t", std::nullopt},
        DecodeCase{"ByteOrderMark", "\xef\xbb\xbf{}", std::nullopt},
        DecodeCase{"DotWithoutFraction", "[2.]", std::nullopt},
        DecodeCase{"DotWithoutInteger", "[.5]", std::nullopt},
        DecodeCase{"DotBeforeExponent", "2.e3", std::nullopt},
        DecodeCase{"MinusDot", "-.5", std::nullopt},
        DecodeCase{"Overflow", "[1e309]", std::nullopt},
        DecodeCase{"UnderflowOfANonZero", "[1e-400]", std::nullopt},
        DecodeCase{"EscapeX", "\"\\x41\"", std::nullopt},
        DecodeCase{"CapitalU", "\"\\U0041\"", std::nullopt},
        DecodeCase{"ShortUnicodeEscape", "\"\\u004\"", std::nullopt},
        DecodeCase{"LoneHighSurrogate", "\"x\\ud800y\"", std::nullopt},
        DecodeCase{"LoneLowSurrogate", "\"\\udc00\"", std::nullopt},
        DecodeCase{"HighSurrogateTwice", "\"\\ud800\\ud800\"", std::nullopt},
        DecodeCase{"HighSurrogateAtTheEnd", "\"\\ud800", std::nullopt},
        DecodeCase{"RawTabInString", "\"a\tb\"", std::nullopt},
        DecodeCase{"RawLineFeedInString", "\"a\nb\"", std::nullopt},
        DecodeCase{"RawNulOutsideStrings", QByteArray("[1]\0", 4), std::nullopt},
        DecodeCase{"RawControlInKey", "{\"a\x01\":1}", std::nullopt},
        DecodeCase{"InvalidUtf8", "\"\xff\"", std::nullopt},
        DecodeCase{"Utf8Surrogate", "\"\xed\xa0\x80\"", std::nullopt},
        DecodeCase{"OverlongUtf8", "\"\xc0\xaf\"", std::nullopt},
        DecodeCase{"NestedTooDeep", QByteArray(1100, '[') + QByteArray(1100, ']'), std::nullopt}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

// The line feed ends the frame for FrameSplitter, so it must be the only raw one in the output. A
// line feed inside a string has to leave as the two characters \n, as the last check shows.
TEST(MessageCodecEncodeTest, OneCompactLinePerValue) {
    EXPECT_EQ(MessageCodec::encode(QJsonObject{{"a", QJsonArray{1, 2}}}), "{\"a\":[1,2]}\n");
    EXPECT_EQ(MessageCodec::encode(QJsonArray{QJsonObject{}}), "[{}]\n");
    EXPECT_EQ(MessageCodec::encode(QJsonValue("x\ny")), "\"x\\ny\"\n");
}

// Qt may hold keys with a character above U+FFFF beside keys from U+E000 out of order, which can
// hide such a key from a lookup (docs/fuzzing.md). The protocol's own keys are ASCII and must
// still be found, whether the odd keys arrive raw or escaped.
TEST(MessageCodecKeyOrderTest, TheProtocolsKeysAreFoundBesideKeysQtMayHoldOutOfOrder) {
    // U+1D11E is stored in UTF-16 as D834 DD1E, which sorts below U+FBBF and U+FEFF by code unit
    // but above them by code point. Each prefix mixes such keys, escaped and raw. The second one
    // splits its literal before the b, because b is a hex digit and would otherwise be read as
    // part of the \xBF escape.
    for (const QByteArray& odd :
         {QByteArray("\"\xF0\x9D\x84\x9E\":1,\"\\ufeffa\":2,\"\xEF\xAE\xBF\":3,"),
          QByteArray("\"\\ud834\\udd1e\":1,\"\xEF\xBB\xBF\":2,\"\xEF\xAE\xBF"
                     "b\":3,")}) {
        // The odd keys come first and end with a comma, so the result is one valid object with the
        // protocol's four keys behind them.
        const QByteArray line = "{" + odd +
                                "\"jsonrpc\":\"2.0\",\"id\":7,\"method\":\"KOV13000.m.Open\","
                                "\"params\":[1]}";
        const std::optional<QJsonValue> value = MessageCodec::decode(line, nullptr);
        // Stops the test here on a refusal, since the value is dereferenced next.
        ASSERT_TRUE(value) << line.toStdString();
        const RpcRequest request = RpcRequest::fromJson(*value);
        // A protocol key hidden from lookup would show up here as an error, or below as a wrong
        // method, id or params.
        EXPECT_FALSE(request.error()) << line.toStdString();
        EXPECT_EQ(request.method(), QStringLiteral("KOV13000.m.Open"));
        EXPECT_EQ(request.id(), QJsonValue(7));
        EXPECT_EQ(request.params(), QJsonArray({1}));
    }
}

}  // namespace
}  // namespace kov::wire
