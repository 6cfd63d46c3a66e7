// A packet written value by value reads back, through Qt's JSON parser, as exactly the values
// that were written, whatever characters the text holds.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "rpc/PacketWriter.h"
#include "wire/DataPacket.h"

namespace kov::appserver {
namespace {

// The two fields also fix the order in which the tests must write a row's values.
const wire::PacketField kText{QStringLiteral("DSFERIOPER"), wire::PacketField::Type::String, 40};
const wire::PacketField kDay{QStringLiteral("DTFERIOPER"), wire::PacketField::Type::DateTime, 0};

struct TextCase {
    const char* name;
    QString text;
};

class PacketWriterTextTest : public testing::TestWithParam<TextCase> {};

// The number after the text shows that the text ended where it should: a quote left unescaped in
// "Dia "ponte"" would end the string early and stop the parser before any value is compared.
TEST_P(PacketWriterTextTest, ReadsBackTheSameText) {
    PacketWriter writer({kText, kDay});
    writer.beginRow();
    writer.text(GetParam().text);
    writer.number(46016);
    writer.endRow();
    QJsonParseError error;
    const QJsonDocument read = QJsonDocument::fromJson(writer.finish(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const std::optional<wire::DataPacket> packet =
        wire::DataPacket::fromJson(read.object(), nullptr);
    ASSERT_TRUE(packet);
    ASSERT_EQ(packet->rows().size(), 1);
    // For the Empty case, a null QString, the expected value is a JSON string without characters,
    // not a JSON null.
    EXPECT_EQ(packet->rows().at(0), QJsonArray({GetParam().text, 46016}));
}

// Each text asks something else of the escaping. The last one, U+1F389, is two UTF-16 units in the
// QString but a single four-byte character in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Texts, PacketWriterTextTest,
    testing::Values(TextCase{"Empty", QString()}, TextCase{"Plain", QStringLiteral("Natal")},
                    TextCase{"Accented", QStringLiteral("Confraternização Universal")},
                    TextCase{"Quote", QStringLiteral("Dia \"ponte\"")},
                    TextCase{"Backslash", QStringLiteral("C:\\férias")},
                    TextCase{"ControlCharacters", QStringLiteral("linha\ttab\nfim")},
                    TextCase{"OutsideTheBasicPlane", QStringLiteral("Festa \U0001F389")}),
    [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

struct NumberCase {
    const char* name;
    double value;
    // The characters expected in the packet, kept as text because a number would hide how it was
    // written.
    const char* text;
};

class PacketWriterNumberTest : public testing::TestWithParam<NumberCase> {};

// Looks at the written bytes instead of parsing them: 46016 and 46016.0 read back as the same
// double, so a parser could not tell the short form from the long one.
TEST_P(PacketWriterNumberTest, WritesTheShortestExactForm) {
    PacketWriter writer({kDay});
    writer.beginRow();
    writer.number(GetParam().value);
    writer.endRow();
    const QByteArray text = writer.finish();
    // The end of the packet is enough here: for 46016.5 it must be "rows":[[46016.5]]}, which also
    // shows that nothing follows the value in its row.
    EXPECT_TRUE(text.endsWith(QByteArray("\"rows\":[[") + GetParam().text + "]]}"))
        << text.constData();
}

INSTANTIATE_TEST_SUITE_P(Numbers, PacketWriterNumberTest,
                         testing::Values(NumberCase{"WholeDay", 46016, "46016"},
                                         NumberCase{"BeforeTheEpoch", -657434, "-657434"},
                                         NumberCase{"Fraction", 46016.5, "46016.5"}),
                         [](const testing::TestParamInfo<NumberCase>& info) {
                             return info.param.name;
                         });

TEST(PacketWriterTest, RowsAreSeparatedAndAnEmptyPacketHasItsFields) {
    PacketWriter empty({kDay});
    // Without a single beginRow() both members are still there, so a reader finds the fields and
    // an empty array rather than no rows at all.
    EXPECT_EQ(empty.finish(),
              QByteArray(R"({"fields":[{"name":"DTFERIOPER","type":"datetime"}],"rows":[]})"));
    PacketWriter two({kDay});
    for (double day : {1.0, 2.0}) {
        two.beginRow();
        two.number(day);
        two.endRow();
    }
    // Days 1 and 2 give [1],[2]: the comma belongs between rows, and one after the last row would
    // not be valid JSON.
    EXPECT_TRUE(two.finish().endsWith(R"("rows":[[1],[2]]})"));
}

TEST(PacketWriterTest, TheResultTakesThePacketAsItsFirstMember) {
    PacketWriter writer({kDay});
    writer.beginRow();
    writer.integer(46016);
    writer.endRow();
    // The packet is put before the members of the given object, so the status follows it after a
    // comma within the same braces. Comparing bytes keeps the order of the members under test,
    // which a parsed QJsonObject would lose.
    const EncodedResult result =
        writer.finishResult(QJsonObject{{"status", QJsonObject{{"ok", true}}}});
    EXPECT_EQ(result.json(),
              QByteArray(R"({"packet":{"fields":[{"name":"DTFERIOPER","type":"datetime"}],)"
                         R"("rows":[[46016]]},"status":{"ok":true}})"));
}

}  // namespace
}  // namespace kov::appserver
