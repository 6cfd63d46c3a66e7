// The calendar subscriptions on both databases, read by the icalendar package as a calendar
// program would: a day saved through the screen's protocol shows at the next poll; a poll whose
// entity tag is current is answered 304 without reading the days; a token that is wrong, revoked
// or another operator's gets the same 404 as no token at all; tokens are stored hashed.
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QUrl>

#include "HttpClient.h"
#include "PythonCheck.h"
#include "ServerTest.h"
#include "TestRequests.h"

namespace kov::appserver::test {
namespace {

using namespace kov::test;

// Drives a running server from two sides: RPC calls create tokens, save days, remove days and
// revoke tokens, while plain HTTP GETs fetch the feed those calls should have changed. A test
// first takes a token, builds the feed's path from it, then polls and compares status, headers and
// parsed events. Entity tags from one reply are fed into the next poll, so the order of saves and
// polls inside a test matters. Some tests also reach past the server into its database, to break a
// table or to see what was stored.
std::string text(const QJsonValue& value) {
    return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact).toStdString();
}

class CalendarFeedTest : public ServerTest, public testing::WithParamInterface<TestBackend> {
protected:
    void SetUp() override {
        // Port 0 lets the system pick a free port, so the real number has to be asked for once the
        // server is up.
        startServer(GetParam(), {"--http-listen", "127.0.0.1:0"});
        // A skip or a fatal failure inside startServer returns from that function alone; without
        // this check SetUp would go on to use a server that may not be running.
        if (IsSkipped() || HasFatalFailure()) return;
        m_http = server().HttpPort();
        ASSERT_NE(m_http, 0) << server().Log().toStdString();
    }

    // CreateFeedToken's result.
    QJsonObject subscribe(const QString& code) {
        RpcClient client(port());
        const QJsonObject made = client.call(qualified("CreateFeedToken"), {code});
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void. After a
        // failure the caller goes on with whatever came back.
        EXPECT_EQ(made.value("status"), QJsonObject({{"ok", true}})) << text(made);
        return made;
    }

    // The token is put into the query as it is, with no percent-encoding.
    QByteArray feedPath(const QString& code, const QString& token) const {
        return "/calendario/" + code.toLatin1() + ".ics?token=" + token.toLatin1();
    }

    // Without an entity tag no If-None-Match header is sent, which asks for the whole calendar.
    HttpReply poll(const QByteArray& path, const QByteArray& etag = {}) {
        return httpGet(
            m_http, path,
            etag.isEmpty() ? QList<QByteArray>{} : QList<QByteArray>{"If-None-Match: " + etag});
    }

    // The events as the icalendar package reads them: "start|end|summary|uid", in order.
    QStringList events(const HttpReply& reply, QString* name = nullptr) {
        QString error;
        const QJsonObject calendar = runPythonCheck("ics_events.py", reply.body, &error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString() << reply.body.toStdString();
        if (name) *name = calendar.value("name").toString();
        QStringList rows;
        for (const QJsonValue& value : calendar.value("events").toArray()) {
            const QJsonObject event = value.toObject();
            // Checked here so that every test that reads events also proves they are all-day and,
            // through TRANSPARENT, don't mark the person as busy.
            EXPECT_TRUE(event.value("all_day").toBool()) << text(event);
            EXPECT_EQ(event.value("transp").toString(), "TRANSPARENT");
            // One row per event, for example
            // "2024-12-25|2024-12-26|Natal|000000000001-20241225@kov13000". An event without a
            // description leaves nothing between its two bars.
            rows << QStringList{event.value("start").toString(), event.value("end").toString(),
                                event.value("summary").toString(), event.value("uid").toString()}
                        .join(u'|');
        }
        return rows;
    }

    quint16 m_http = 0;
};

TEST_P(CalendarFeedTest, ASavedDayShowsAtTheNextPollAndAnUnchangedFeedIsNotModified) {
    const QString url = subscribe(kOperator1).value("url").toString();
    // Leaves "/calendario/...ics?token=...", since poll takes a path and adds the port itself.
    const QByteArray path =
        QUrl(url).toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).toLatin1();
    // The URL given to the user must carry the port really in use, not the 0 from the command
    // line.
    EXPECT_EQ(url, QStringLiteral("http://127.0.0.1:%1").arg(m_http) + path);
    // The 25th is saved before the 24th, so the expected list below also proves that the feed
    // sorts by date. The null description must come out as an empty summary, and operator 2's
    // entry for the same day must stay out of this feed.
    save({insertChange(kOperator1, ole(2024, 12, 25), "Natal"),
          insertChange(kOperator1, ole(2024, 12, 24), QJsonValue::Null),
          insertChange(kOperator2, ole(2024, 12, 25), "Natal do outro")});

    const HttpReply first = poll(path);
    ASSERT_EQ(first.status, 200) << first.body.toStdString();
    EXPECT_EQ(first.header("Content-Type"), "text/calendar; charset=utf-8");
    QString name;
    // The end date of an all-day event is exclusive, so the single day 2024-12-24 ends on
    // 2024-12-25. This call also fills the name that is compared next.
    EXPECT_EQ(events(first, &name),
              QStringList({"2024-12-24|2024-12-25||000000000001-20241224@kov13000",
                           "2024-12-25|2024-12-26|Natal|000000000001-20241225@kov13000"}));
    EXPECT_EQ(name, "Dias não úteis do operador 000000000001");
    const QByteArray etag = first.header("ETag");
    ASSERT_FALSE(etag.isEmpty());
    const QDateTime lastModified = QLocale::c().toDateTime(
        QString::fromLatin1(first.header("Last-Modified")), "ddd, dd MMM yyyy hh:mm:ss 'GMT'");
    EXPECT_LT(qAbs(lastModified.secsTo(QDateTime::currentDateTimeUtc())), 120)
        << first.header("Last-Modified").toStdString();

    // A 304 carries no body but repeats the tag, so the client can keep using its copy.
    const HttpReply unchanged = poll(path, etag);
    EXPECT_EQ(unchanged.status, 304);
    EXPECT_EQ(unchanged.body, QByteArray());
    EXPECT_EQ(unchanged.header("ETag"), etag);
    // If-None-Match may hold several tags and is compared weakly: the W/ prefix is ignored, the
    // first entry matches and "outro" doesn't matter.
    EXPECT_EQ(poll(path, "W/" + etag + ", \"outro\"").status, 304) << "a list, a weak tag";

    // A tag computed over all operators' days would change here and turn the next poll into a 200.
    save({insertChange(kOperator2, ole(2025, 1, 1), "Ano novo do outro")});
    EXPECT_EQ(poll(path, etag).status, 304) << "another operator's change";

    // The way the screen saves: Open, then SetFeriOper with the change log of one post.
    {
        RpcClient screen(port());
        // Once Open has named the module, the method is called by its bare name; the other RPC
        // calls here use qualified names and no Open.
        ASSERT_EQ(screen.call("Open", {kModule}).value("module").toString(), kModule);
        const QJsonObject saved = screen.call(
            "SetFeriOper", {changeLog({insertChange(kOperator1, ole(2025, 1, 1), "Ano novo")})});
        ASSERT_EQ(saved.value("status"), QJsonObject({{"ok", true}})) << text(saved);
    }
    // Still sends the first tag, now out of date, so the whole calendar must come back under a new
    // one.
    const HttpReply next = poll(path, etag);
    ASSERT_EQ(next.status, 200);
    EXPECT_NE(next.header("ETag"), etag);
    // Events come in date order, so the day just added is the last one.
    EXPECT_EQ(events(next).last(), "2025-01-01|2025-01-02|Ano novo|000000000001-20250101@kov13000");

    {
        RpcClient client(port());
        // The range covers all of December 2024, so it takes out the 24th and the 25th and leaves
        // 2025-01-01.
        const QJsonObject removed =
            client.call(qualified("SetDtFeriOper"),
                        {kOperator1, dateRef(ole(2024, 12, 1)), dateRef(ole(2024, 12, 31))});
        ASSERT_EQ(removed.value("status"), QJsonObject({{"ok", true}})) << text(removed);
    }
    // The latest day is the same before and after the removal, so a tag that looked at that day
    // alone would still match and the client would keep two deleted days.
    const HttpReply afterRemoval = poll(path, next.header("ETag"));
    ASSERT_EQ(afterRemoval.status, 200);
    EXPECT_EQ(events(afterRemoval),
              QStringList({"2025-01-01|2025-01-02|Ano novo|000000000001-20250101@kov13000"}));
}

// With the days' table out of the way a current poll still gets its 304: it read no day. A poll
// that must read them fails, and says the database is the reason.
TEST_P(CalendarFeedTest, ANotModifiedPollReadsNoDay) {
    const QByteArray path = feedPath(kOperator1, subscribe(kOperator1).value("token").toString());
    save({insertChange(kOperator1, ole(2024, 12, 25), "Natal")});
    // The tag has to be fetched while the table is still there, because this first poll reads the
    // days.
    const QByteArray etag = poll(path).header("ETag");
    ASSERT_FALSE(etag.isEmpty());

    // Renames the table behind the server's back, so a query that reads FERIOPER fails from here
    // on.
    database().exec("ALTER TABLE FERIOPER RENAME TO FERIOPER_FORA");
    EXPECT_EQ(poll(path, etag).status, 304);
    const HttpReply full = poll(path);
    EXPECT_EQ(full.status, 503);
    EXPECT_EQ(full.header("Retry-After"), "5");
    // With the table back, the same server must recover without a restart.
    database().exec("ALTER TABLE FERIOPER_FORA RENAME TO FERIOPER");
    EXPECT_EQ(poll(path).status, 200);
}

TEST_P(CalendarFeedTest, WrongRevokedAndForeignTokensGetTheSame404AsNoToken) {
    // Two tokens for the same operator, so that revoking one can be shown to leave the other
    // working.
    const QJsonObject kept = subscribe(kOperator1);
    const QJsonObject revoked = subscribe(kOperator1);
    const QString other = subscribe(kOperator2).value("token").toString();
    const QString keptToken = kept.value("token").toString();
    const QString revokedToken = revoked.value("token").toString();
    ASSERT_EQ(keptToken.size(), 43);
    ASSERT_NE(keptToken, revokedToken);
    // Proves the token worked before it was revoked; otherwise the 404 below could have another
    // cause.
    ASSERT_EQ(poll(feedPath(kOperator1, revokedToken)).status, 200);
    {
        RpcClient client(port());
        // A token is revoked by the id it was created with, not by its own text.
        const QJsonObject result =
            client.call(qualified("RevokeFeedToken"), {kOperator1, revoked.value("id").toString()});
        EXPECT_EQ(result.value("revoked").toInt(), 1) << text(result);
        const QJsonArray listed =
            client.call(qualified("GetFeedTokens"), {kOperator1}).value("tokens").toArray();
        // Both entries are still listed after the revocation, the live one with a null "revoked"
        // and the other with a string. The size is asserted because at(1) needs a second entry.
        ASSERT_EQ(listed.size(), 2) << text(listed.first());
        EXPECT_TRUE(listed.at(0).toObject().value("revoked").isNull());
        EXPECT_TRUE(listed.at(1).toObject().value("revoked").isString());
    }
    // The reply to a request with no token is the yardstick for the refusals below.
    const HttpReply missing = poll("/calendario/000000000001.ics");
    EXPECT_EQ(missing.status, 404);
    // In order: the revoked token; the good one with its last character swapped, to B if it was A
    // and to A otherwise, so it surely differs; operator 2's token on operator 1's feed; and a
    // good token under the code "1" in place of the twelve-digit one.
    const QByteArray cases[] = {
        feedPath(kOperator1, revokedToken),
        feedPath(kOperator1, keptToken.left(42) + (keptToken.endsWith('A') ? "B" : "A")),
        feedPath(kOperator1, other),
        feedPath("1", keptToken),
    };
    for (const QByteArray& path : cases) {
        const HttpReply refused = poll(path);
        EXPECT_EQ(refused.status, 404) << path.toStdString();
        // The same body for each refusal means a caller can't learn which reason applied.
        EXPECT_EQ(refused.body, missing.body) << path.toStdString();
        EXPECT_EQ(refused.header("ETag"), QByteArray()) << path.toStdString();
    }
    EXPECT_EQ(poll(feedPath(kOperator1, keptToken)).status, 200) << "the other token still works";
    // Operator 2's token opens its own feed, so its refusal above came from the mismatch and not
    // from a bad token.
    EXPECT_EQ(poll(feedPath(kOperator2, other)).status, 200);

    RpcClient client(port());
    // The count is 1 although operator 1 has had two tokens: the one revoked earlier isn't counted
    // again.
    EXPECT_EQ(client.call(qualified("RevokeFeedToken"), {kOperator1, ""}).value("revoked").toInt(),
              1);
    EXPECT_EQ(poll(feedPath(kOperator1, keptToken)).status, 404);
}

TEST_P(CalendarFeedTest, TokensAreStoredOnlyAsTheirHash) {
    const QString token = subscribe(kOperator1).value("token").toString();
    // The stored form is the lowercase hex of the SHA-256 of the token's text.
    const QByteArray hash =
        QCryptographicHash::hash(token.toLatin1(), QCryptographicHash::Sha256).toHex();
    EXPECT_EQ(database().value("SELECT TOKEN_HASH FROM FEED_TOKENS").toByteArray(), hash);
    // Looks for the plain token in the other text columns as well as in the hash column.
    EXPECT_EQ(database()
                  .value("SELECT COUNT(*) FROM FEED_TOKENS WHERE TOKEN_HASH = '" + token +
                         "' OR CDOPERADOR = '" + token + "' OR CREATED_BY = '" + token + "'")
                  .toInt(),
              0);
    EXPECT_FALSE(server().Log().contains(token)) << "a token is never logged";
}

INSTANTIATE_TEST_SUITE_P(Backends, CalendarFeedTest,
                         testing::Values(TestBackend::Sqlite, TestBackend::Postgres),
                         backendParamName);

}  // namespace
}  // namespace kov::appserver::test
