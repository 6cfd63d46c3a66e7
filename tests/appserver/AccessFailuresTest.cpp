// The delay schedule of refused tokens, per peer address, on the class the server uses.
#include <gtest/gtest.h>

#include <QHostAddress>

#include "net/AccessFailures.h"

namespace kov::appserver::test {
namespace {

using std::chrono::milliseconds;

// A server-wide rate high enough that its turns never decide a delay here.
constexpr int kUnlimited = 1000;

TEST(AccessFailuresTest, WrongTokensDoubleFromATenthOfASecondUpToFiveSeconds) {
    AccessFailures failures(kUnlimited);
    const QHostAddress peer(QStringLiteral("192.0.2.7"));
    const std::vector<long> expected = {100, 200, 400, 800, 1600, 3200, 5000, 5000};
    for (const long delay : expected)
        EXPECT_EQ(
            failures.record(peer, Session::Refusal::TokenWrong, QStringLiteral("connection 1"))
                .delay,
            milliseconds(delay));
}

TEST(AccessFailuresTest, CallsWithoutATokenAndOtherAddressesAreNotDelayed) {
    AccessFailures failures(kUnlimited);
    const QHostAddress guesser(QStringLiteral("192.0.2.7"));
    for (int i = 0; i < 5; ++i)
        failures.record(guesser, Session::Refusal::TokenWrong, QStringLiteral("connection 1"));
    EXPECT_EQ(
        failures.record(guesser, Session::Refusal::TokenMissing, QStringLiteral("connection 2"))
            .delay,
        milliseconds(0));
    EXPECT_EQ(failures
                  .record(QHostAddress(QStringLiteral("192.0.2.8")), Session::Refusal::TokenWrong,
                          QStringLiteral("connection 3"))
                  .delay,
              milliseconds(100));
}

// 20 a second: the n-th wrong token of a burst, each from a new address, waits its turn, n x 50
// ms; a turn later than the longest delay (5 s) is not given, and those tokens go unanswered,
// closed after that longest delay.
TEST(AccessFailuresTest, ServerWideWrongTokensAreAnsweredTwentyASecondAndTheRestNotAtAll) {
    AccessFailures failures(20);
    QList<AccessFailures::Verdict> verdicts;
    for (quint32 i = 0; i < 130; ++i) {
        verdicts.append(failures.record(QHostAddress(0x0A000001 + i), Session::Refusal::TokenWrong,
                                        QStringLiteral("connection %1").arg(i)));
    }
    EXPECT_EQ(verdicts.at(0).delay, milliseconds(100));
    for (const int n : {10, 40, 90}) {
        ASSERT_TRUE(verdicts.at(n).answered) << n;
        EXPECT_GE(verdicts.at(n).delay.count(), n * 50 - 50) << n;
        EXPECT_LE(verdicts.at(n).delay.count(), n * 50) << n;
    }
    const qsizetype answered =
        std::count_if(verdicts.cbegin(), verdicts.cend(), [](const auto& v) { return v.answered; });
    EXPECT_GE(answered, 100);
    EXPECT_LE(answered, 102);
    EXPECT_FALSE(verdicts.last().answered);
    EXPECT_EQ(verdicts.last().delay, milliseconds(5000));
    // A call made without a token takes no turn and is always answered, at once.
    const AccessFailures::Verdict noToken =
        failures.record(QHostAddress(QStringLiteral("192.0.2.9")), Session::Refusal::TokenMissing,
                        QStringLiteral("c"));
    EXPECT_TRUE(noToken.answered);
    EXPECT_EQ(noToken.delay, milliseconds(0));
}

}  // namespace
}  // namespace kov::appserver::test
