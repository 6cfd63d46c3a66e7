// Values on their way between the databases' bytes and the wire: days by arithmetic, UTF-8
// checked and repaired, every control character escaped in a packet.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "rpc/PacketWriter.h"
#include "storage/DayNumber.h"
#include "storage/Utf8Text.h"

namespace kov::appserver {
namespace {

// Reference value for the tests, counted by QDate: 30 December 1899 is day 0, 1 January 1900 is 2,
// and earlier days are negative.
int oleDay(QDate day) {
    return int(QDate(1899, 12, 30).daysTo(day));
}

TEST(DayNumberTest, AgreesWithTheCalendarAcrossTheWireRange) {
    // Steps of 997 days visit about 3,600 days between the years 100 and 9999 instead of 3.6
    // million, landing on changing months and days of the month.
    for (QDate day(100, 1, 1); day.year() <= 9999; day = day.addDays(997)) {
        const DayText text = DayNumber::isoText(day);
        // Qt pads the year to four digits, so the first day of the loop must come out as
        // 0100-01-01.
        EXPECT_EQ(QString::fromLatin1(text.view()), day.toString(Qt::ISODate));
        EXPECT_EQ(DayNumber::fromIsoText(text.view()), oleDay(day)) << text.text;
    }
    // Days the steps above may miss: day 0 itself, the leap days of 2000 and 2024, 1 March 1900,
    // which is day 61 because 1900 had no 29 February, and the last day of the range.
    for (QDate day : {QDate(1899, 12, 30), QDate(2000, 2, 29), QDate(2024, 2, 29),
                      QDate(1900, 3, 1), QDate(9999, 12, 31)}) {
        EXPECT_EQ(DayNumber::fromIsoText(DayNumber::isoText(day).view()), oleDay(day));
    }
}

TEST(DayNumberTest, RefusesTextsThatNameNoDay) {
    // Each text breaks one rule: 2025 is no leap year, 1900 divides by 100 but not by 400, months
    // run from 1 to 12, and the text must be exactly ten characters with dashes, so a short month
    // or a trailing time is refused too.
    for (const char* text : {"2025-02-29", "1900-02-29", "2025-13-01", "2025-00-10", "2025-12-32",
                             "2025-1-01", "2025/12/25", "", "2025-12-25 00:00"}) {
        EXPECT_FALSE(DayNumber::fromIsoText(text)) << text;
    }
}

// When `valid` is true, `repaired` equals `bytes`: repairing sound text must change nothing.
struct Utf8Case {
    const char* name;
    QByteArray bytes;
    bool valid;
    QByteArray repaired;
};

class Utf8TextTest : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8TextTest, ChecksAndRepairs) {
    // The view borrows the parameter's bytes, which outlive the test body.
    const std::string_view bytes(GetParam().bytes.constData(), size_t(GetParam().bytes.size()));
    EXPECT_EQ(Utf8Text::isValid(bytes), GetParam().valid);
    EXPECT_EQ(Utf8Text::repaired(bytes), GetParam().repaired);
}

// U+FFFD, the replacement character, in UTF-8.
const QByteArray kReplacement("\xEF\xBF\xBD");

// The invalid rows pin how many replacements come out: one for each byte here. ED A0 80 encodes a
// surrogate and gives three, the overlong C0 AF gives two, a lone C3 at the end gives one, and F4
// 90 80 80, above U+10FFFF, gives four.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8TextTest,
    testing::Values(Utf8Case{"Ascii", "Natal", true, "Natal"},
                    Utf8Case{"Accented", "F\xC3\xA9rias", true, "F\xC3\xA9rias"},
                    Utf8Case{"FourBytes", "\xF0\x9F\x8E\x89", true, "\xF0\x9F\x8E\x89"},
                    Utf8Case{"EncodedSurrogate", "fim\xED\xA0\x80", false,
                             "fim" + kReplacement + kReplacement + kReplacement},
                    Utf8Case{"Overlong", "\xC0\xAF", false, kReplacement + kReplacement},
                    Utf8Case{"CutShort", "a\xC3", false, "a" + kReplacement},
                    Utf8Case{"AboveTheLastCodePoint", "\xF4\x90\x80\x80", false,
                             kReplacement + kReplacement + kReplacement + kReplacement}),
    [](const testing::TestParamInfo<Utf8Case>& info) { return std::string(info.param.name); });

// `bytes` goes into the writer, `written` is the exact text expected in the packet, and `read` is
// what a JSON parser must make of it.
struct EscapeCase {
    const char* name;
    QByteArray bytes;
    const char* written;  // between the quotes
    QString read;
};

class PacketWriterBytesTest : public testing::TestWithParam<EscapeCase> {};

TEST_P(PacketWriterBytesTest, WritesValidJsonThatReadsBackAsTheRepairedText) {
    const wire::PacketField field{QStringLiteral("DSFERIOPER"), wire::PacketField::Type::String,
                                  40};
    PacketWriter writer({field});
    writer.beginRow();
    writer.utf8(std::string_view(GetParam().bytes.constData(), size_t(GetParam().bytes.size())));
    writer.endRow();
    const QByteArray packet = writer.finish();
    // The brackets and quotes in the searched text tie it to the whole cell, so extra or missing
    // characters at either end fail.
    EXPECT_TRUE(packet.contains(QByteArray("[\"") + GetParam().written + "\"]"))
        << packet.toStdString();
    QJsonParseError error;
    const QJsonDocument read = QJsonDocument::fromJson(packet, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << packet.toStdString();
    EXPECT_EQ(read.object().value("rows").toArray().at(0).toArray().at(0).toString(),
              GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, PacketWriterBytesTest,
    testing::Values(
        EscapeCase{"Nul", QByteArray("a\0b", 3), "a\\u0000b", QString::fromUtf16(u"a\u0000b", 3)},
        EscapeCase{"C0Controls", "\x01\x1f\n\t", "\\u0001\\u001f\\n\\t",
                   QString::fromUtf16(u"\u0001\u001f\n\t")},
        EscapeCase{"Delete", "x\x7f", "x\\u007f", QString::fromUtf16(u"x\u007f")},
        EscapeCase{"C1Control", "\xC2\x85", "\\u0085", QString::fromUtf16(u"\u0085")},
        EscapeCase{"QuoteAndBackslash", "\"\\", "\\\"\\\\", QStringLiteral("\"\\")},
        EscapeCase{"NotUtf8", "fim\xED\xA0\x80", "fim\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD",
                   QString::fromUtf16(u"fim\uFFFD\uFFFD\uFFFD")},
        EscapeCase{"Accented", "Confraterniza\xC3\xA7\xC3\xA3o", "Confraterniza\xC3\xA7\xC3\xA3o",
                   QStringLiteral("Confraternização")}),
    [](const testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });

// Descriptions are written eight bytes at a time while they are plain ASCII: a byte that needs
// more than a copy must be found at any place of a word and of the short rest after the last
// one, and the bytes around the edges of plain (space, '~', the neighbours of the quote and the
// backslash) must still be copied as they are.
TEST(PacketWriterWordsTest, ABytesEscapeIsFoundAtAnyPlaceOfALongText) {
    const QByteArray plain = "a ~!#[]0123456789xyz{}A";
    // The two-byte specials also get split by a word boundary: inserted at 7, C3 is the eighth
    // byte and A7 the ninth.
    const std::pair<QByteArray, QByteArray> specials[] = {
        {"\"", "\\\""},           {"\\", "\\\\"},           {"\x01", "\\u0001"},
        {"\x1f", "\\u001f"},      {"\x7f", "\\u007f"},      {"\xC2\x85", "\\u0085"},
        {"\xC3\xA7", "\xC3\xA7"}, {"\xFF", "\xEF\xBF\xBD"}, {QByteArray("\0", 1), "\\u0000"}};
    const wire::PacketField field{QStringLiteral("DSFERIOPER"), wire::PacketField::Type::String,
                                  40};
    // Lengths just under, at and just over one and two words; 23 is two words and a rest of seven,
    // the whole of `plain`.
    for (const qsizetype length : {7, 8, 9, 15, 16, 17, 23}) {
        const QByteArray text = plain.left(length);
        for (const auto& [special, escaped] : specials) {
            // `at == length` is included, so the special byte also comes last.
            for (qsizetype at = 0; at <= length; ++at) {
                const QByteArray bytes = text.left(at) + special + text.mid(at);
                PacketWriter writer({field});
                writer.beginRow();
                writer.utf8(std::string_view(bytes.constData(), size_t(bytes.size())));
                writer.endRow();
                // The closing brackets end the row, the rows and the packet object, so this relies
                // on the rows being the packet's last member.
                const QByteArray expected =
                    "[[\"" + text.left(at) + escaped + text.mid(at) + "\"]]}";
                EXPECT_TRUE(writer.finish().endsWith(expected))
                    << "length " << length << ", at " << at << ": " << expected.toStdString();
            }
        }
    }
}

}  // namespace
}  // namespace kov::appserver
