// OLE dates, date parameters, data packets and call results as they travel.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>
#include <limits>

#include "wire/CallResult.h"
#include "wire/DateParam.h"
#include "wire/OleDate.h"

namespace kov::wire {
namespace {

// Day 0 is 30 December 1899 and earlier days are negative. Both directions are checked on 45658,
// which is 1 January 2025, and the two limits must convert to the first and last supported days.
TEST(OleDateTest, CountsDaysFromTheEndOf1899) {
    EXPECT_EQ(OleDate::fromDate(QDate(1899, 12, 30)), 0.0);
    EXPECT_EQ(OleDate::fromDate(QDate(2025, 1, 1)), 45658.0);
    EXPECT_EQ(OleDate::fromDate(QDate(1899, 12, 29)), -1.0);
    EXPECT_EQ(OleDate::toWholeDay(45658.0), QDate(2025, 1, 1));
    EXPECT_EQ(OleDate::toWholeDay(OleDate::kMaximum), QDate(9999, 12, 31));
    EXPECT_EQ(OleDate::toWholeDay(OleDate::kMinimum), QDate(100, 1, 1));
}

// toWholeDay() gives no date rather than rounding: even 45658.0001 is refused, as are NaN,
// infinity and a value one day beyond either limit.
TEST(OleDateTest, RefusesTimesAndValuesOutOfRange) {
    for (double value :
         {45658.5, 45658.0001, -0.5, OleDate::kMaximum + 1, OleDate::kMinimum - 1,
          std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(OleDate::toWholeDay(value)) << value;
    }
}

// The key tells how the date is passed, "date" by value and "dateRef" by reference, and reading
// with the other passing fails. So do a number in quotes, an extra key and a bare number.
TEST(DateParamTest, ReadsOnlyItsOwnShape) {
    using P = DateParam::Passing;
    EXPECT_EQ(DateParam::toJson(46016, P::ByValue), QJsonObject({{"date", 46016}}));
    EXPECT_EQ(DateParam::toJson(46016, P::ByReference), QJsonObject({{"dateRef", 46016}}));
    // Unlike toWholeDay(), this reading keeps a time of day: the half in 46016.5 survives.
    EXPECT_EQ(DateParam::fromJson(QJsonObject{{"date", 46016.5}}, P::ByValue), 46016.5);
    EXPECT_EQ(DateParam::fromJson(QJsonObject{{"dateRef", 46016}}, P::ByReference), 46016.0);
    EXPECT_FALSE(DateParam::fromJson(QJsonObject{{"dateRef", 46016}}, P::ByValue));
    EXPECT_FALSE(DateParam::fromJson(QJsonObject{{"date", "46016"}}, P::ByValue));
    EXPECT_FALSE(DateParam::fromJson(QJsonObject{{"date", 1}, {"x", 2}}, P::ByValue));
    EXPECT_FALSE(DateParam::fromJson(46016, P::ByValue));
}

TEST(CallResultTest, StatusPacketAndRefsRoundTrip) {
    DataPacket packet({PacketField{"DTFERIOPER", PacketField::Type::DateTime, 0}});
    packet.appendRow({46016});
    CallResult result = CallResult::success(packet);
    // The reference is keyed by the number 2 here and by the text "2" in the JSON, and must be
    // found under the number again after reading back.
    result.setRef(2, 46020);
    const QJsonObject json = result.toJson();
    // The expected text is parsed first, so neither the order of keys nor spacing matters. The
    // field's size of 0 doesn't appear in the JSON.
    EXPECT_EQ(
        json,
        QJsonDocument::fromJson(
            R"({"status":{"ok":true},"refs":{"2":46020},)"
            R"("packet":{"fields":[{"name":"DTFERIOPER","type":"datetime"}],"rows":[[46016]]}})")
            .object());
    QString error;
    const std::optional<CallResult> back = CallResult::fromJson(json, &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_TRUE(back->ok());
    EXPECT_EQ(back->packet()->rows(), packet.rows());
    EXPECT_EQ(back->refs().value(2), QJsonValue(46020));
}

// A failed call must come back as a readable result, with its message and without a packet; it is
// not a parse error.
TEST(CallResultTest, FailureCarriesItsMessage) {
    const std::optional<CallResult> back =
        CallResult::fromJson(CallResult::failure("Não.").toJson(), nullptr);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->ok());
    EXPECT_EQ(back->message(), "Não.");
    EXPECT_FALSE(back->packet());
}

TEST(CallResultTest, RefusesResultsWithoutStatusOrWithBadPackets) {
    QString error;
    EXPECT_FALSE(CallResult::fromJson(QJsonObject{{"packet", QJsonObject{}}}, &error));
    // The row holds the number 1 in a field declared as a string, so the whole result is refused
    // although its status is good.
    const QJsonObject badRow =
        QJsonDocument::fromJson(R"({"status":{"ok":true},"packet":{"fields":)"
                                R"([{"name":"A","type":"string","size":2}],"rows":[[1]]}})")
            .object();
    EXPECT_FALSE(CallResult::fromJson(badRow, &error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
}  // namespace kov::wire
