// Orvalo: forwarding to the installed session, the table list, and the missing session.
#include <gtest/gtest.h>

#include "core/Exceptions.h"
#include "services/Orvalo.h"
#include "services/Session.h"

namespace {

// The host's side of the interface, as small as the host's real one is for these calls.
class THostSession final : public TSession {
public:
    // The values all differ, so a call forwarded to the wrong method would be noticed.
    QString Operador() const override { return "000000000042"; }
    QString NomeOperador() const override { return "MARIA DA SILVA"; }
    QString WebURL() const override { return "servidor.local"; }
    int WebPort() const override { return 211; }
    QString AccessToken() const override { return "segredo"; }
    // Each call adds one entry holding its whole list, so the tests can count the calls as well as
    // read the names.
    void AtualizaLocalCache(const QStringList& tables) override { refreshed << tables; }
    QList<QStringList> refreshed;
};

class OrvaloTest : public ::testing::Test {
protected:
    void SetUp() override { Orvalo::SetSession(&session); }
    // Orvalo keeps the pointer given to it, so it is cleared before the session is destroyed with
    // the fixture.
    void TearDown() override { Orvalo::SetSession(nullptr); }
    THostSession session;
};

TEST_F(OrvaloTest, EveryValueComesFromTheInstalledSession) {
    EXPECT_EQ(Orvalo::Session(), &session);
    EXPECT_EQ(Orvalo::Operador(), "000000000042");
    EXPECT_EQ(Orvalo::NomeOperador(), "MARIA DA SILVA");
    EXPECT_EQ(Orvalo::WebURL(), "servidor.local");
    EXPECT_EQ(Orvalo::WebPort(), 211);
    EXPECT_EQ(Orvalo::AccessToken(), "segredo");
}

TEST_F(OrvaloTest, TheCacheRefreshHandsTheHostTheTableNames) {
    // The names come in as variants and reach the host as plain strings.
    Orvalo::AtualizaLocalCache(QVariantList{QStringLiteral("FERIOPER")});
    ASSERT_EQ(session.refreshed.size(), 1);
    EXPECT_EQ(session.refreshed[0], QStringList({"FERIOPER"}));
}

TEST_F(OrvaloTest, ATableEntryThatIsNoTextRefreshesNothing) {
    // The first entry is good and the second is a number, which is refused and not turned into
    // "7". The host must not have been called for the first one either, so the whole list is
    // converted before anything is forwarded.
    EXPECT_THROW(Orvalo::AtualizaLocalCache(QVariantList{QStringLiteral("FERIOPER"), 7}),
                 EConvertError);
    EXPECT_TRUE(session.refreshed.isEmpty());
}

// Made without the fixture, which would install a session.
TEST(OrvaloWithoutSessionTest, EveryCallFailsClearly) {
    // Cleared here too, so the result does not depend on which tests ran before.
    Orvalo::SetSession(nullptr);
    // The last call passes an empty list: having nothing to refresh does not excuse a missing
    // session.
    const std::function<void()> calls[] = {
        [] { Orvalo::Operador(); },    [] { Orvalo::NomeOperador(); },
        [] { Orvalo::WebURL(); },      [] { Orvalo::WebPort(); },
        [] { Orvalo::AccessToken(); }, [] { Orvalo::AtualizaLocalCache({}); },
    };
    // An exception of a known type replaces the use of a null pointer.
    for (const auto& call : calls) EXPECT_THROW(call(), EInvalidOperation);
}

}  // namespace
