// The delay schedule of refused tokens, per peer address, on the class the server uses.
#include <gtest/gtest.h>

#include <QHostAddress>

#include "net/AccessFailures.h"

namespace kov::appserver::test {
namespace {

using std::chrono::milliseconds;

TEST(AccessFailuresTest, WrongTokensDoubleFromATenthOfASecondUpToFiveSeconds) {
    AccessFailures failures;
    const QHostAddress peer(QStringLiteral("192.0.2.7"));
    const std::vector<long> expected = {100, 200, 400, 800, 1600, 3200, 5000, 5000};
    for (const long delay : expected)
        EXPECT_EQ(
            failures.record(peer, Session::Refusal::TokenWrong, QStringLiteral("connection 1")),
            milliseconds(delay));
}

TEST(AccessFailuresTest, CallsWithoutATokenAndOtherAddressesAreNotDelayed) {
    AccessFailures failures;
    const QHostAddress guesser(QStringLiteral("192.0.2.7"));
    for (int i = 0; i < 5; ++i)
        failures.record(guesser, Session::Refusal::TokenWrong, QStringLiteral("connection 1"));
    EXPECT_EQ(
        failures.record(guesser, Session::Refusal::TokenMissing, QStringLiteral("connection 2")),
        milliseconds(0));
    EXPECT_EQ(failures.record(QHostAddress(QStringLiteral("192.0.2.8")),
                              Session::Refusal::TokenWrong, QStringLiteral("connection 3")),
              milliseconds(100));
}

}  // namespace
}  // namespace kov::appserver::test
