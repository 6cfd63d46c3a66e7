// Consiste: blanks, code filling, weekday names, child enabling, result checks and MensErro.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "core/Exceptions.h"
#include "core/WinControl.h"
#include "robot/Robot.h"
#include "services/Consiste.h"

namespace {

using namespace Consiste;

// Plain containers and leaves: the services sit below the standard controls.
class TBox : public TWinControl {
    KOV_CLASS(TBox)
public:
    using TWinControl::TWinControl;
};

class TLeaf : public TControl {
    KOV_CLASS(TLeaf)
public:
    using TControl::TControl;
};

struct AjustaCase {
    const char* name;
    QString text;
    int width;
    QString expected;
};

// The width is a minimum: "  42 " is trimmed to two digits and gets ten zeros, while thirteen
// digits are not cut to 12. A blank text gets no zeros, so an unfilled field does not turn into a
// code.
TEST(ConsisteTest, AjustaTrimsThenFillsWithZerosOnTheLeft) {
    const AjustaCase cases[] = {
        {"short code", "123", 12, "000000000123"},
        {"blanks around", "  42 ", 12, "000000000042"},
        {"already full", "000000000007", 12, "000000000007"},
        {"letters kept", "ab", 5, "000ab"},
        {"empty stays empty", "", 12, ""},
        {"blanks only become empty", "   ", 12, ""},
        {"longer than width kept whole", "1234567890123", 12, "1234567890123"},
    };
    for (const auto& c : cases) EXPECT_EQ(Ajusta(c.text, c.width), c.expected) << c.name;
}

// Tabs and line ends count as blank too. "0" is a text, not an empty value.
TEST(ConsisteTest, EmptyStringIsTrueOnlyForBlankTexts) {
    const std::pair<QString, bool> cases[] = {
        {"", true}, {"   ", true}, {"\t \n", true}, {" a ", false}, {"0", false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(EmptyString(text), expected) << text.toStdString();
}

TEST(ConsisteTest, NomeSemanaNamesEveryWeekdayAndNothingForNoDate) {
    // 4 to 10 January 2004 run from Sunday to Saturday.
    const QString names[] = {"Domingo", "Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(NomeSemana(EncodeDate(2004, 1, 4 + i)), names[i]) << i;
    // The whole part of a date value is the day and the fraction the time, so 0.75 is 18:00 on the
    // same Sunday.
    EXPECT_EQ(NomeSemana(EncodeDate(2004, 1, 4) + 0.75), "Domingo") << "time of day ignored";
    // Zero means no date here and must not be given the weekday of day zero.
    EXPECT_EQ(NomeSemana(0), "");
}

TEST(ConsisteTest, SetChildEnabledSetsTheDirectChildrenOnly) {
    // Parents are declared before their children, so each child is destroyed before the control it
    // sits in.
    TBox header(nullptr);
    TLeaf label(nullptr);
    TBox inner(nullptr);
    TLeaf deep(nullptr);
    label.SetParent(&header);
    inner.SetParent(&header);
    deep.SetParent(&inner);
    // Disabled beforehand, so that the later call with true would reveal itself if it went deeper
    // than the direct children.
    deep.SetEnabled(false);

    SetChildEnabled(&header, false);
    EXPECT_TRUE(header.Enabled());
    EXPECT_FALSE(label.Enabled());
    EXPECT_FALSE(inner.Enabled());
    EXPECT_FALSE(deep.EnabledInTree());

    SetChildEnabled(&header, true);
    EXPECT_TRUE(label.Enabled());
    EXPECT_TRUE(inner.Enabled());
    EXPECT_FALSE(deep.Enabled()) << "a nested control keeps its own state";
}

// Anything but a JSON object, an array or a text that does not parse included, becomes an empty
// object here.
QJsonValue Json(const char* text) {
    return QJsonDocument::fromJson(text).object();
}

// A success may leave the packet out or send null. Both give an empty object, so callers need not
// tell them apart.
TEST(ConsisteTest, CheckResultServReturnsThePacketOfASuccess) {
    const QJsonObject packet =
        CheckResultServ(Json(R"({"status": {"ok": true}, "packet": {"rows": [[1]]}})"), true, 0);
    EXPECT_EQ(packet["rows"].toArray().size(), 1);
    EXPECT_TRUE(CheckResultServ(Json(R"({"status": {"ok": true}})"), true, 0).isEmpty());
    EXPECT_TRUE(
        CheckResultServ(Json(R"({"status": {"ok": true}, "packet": null})"), true, 0).isEmpty());
}

TEST(ConsisteTest, CheckResultServRaisesTheServersMessageOnAFailure) {
    const QJsonValue failed = Json(
        R"({"status": {"ok": false, "message": "Dia já cadastrado."}, "packet": {"rows": []}})");
    // Caught by hand because the message matters as well as the type: the server's text has to
    // arrive unchanged.
    try {
        CheckResultServ(failed, true, 0);
        FAIL() << "no exception";
    } catch (const ERemoteError& e) {
        EXPECT_EQ(e.Message(), "Dia já cadastrado.");
    }
    // The failed answer does carry a packet, but it is dropped: a caller that turns raising off
    // must not take its rows for a result.
    EXPECT_TRUE(CheckResultServ(failed, false, 0).isEmpty()) << "without raising, no packet";
}

// "yes" is not accepted for true, a missing "ok" is not read as a failure, and a packet has to be
// an object.
TEST(ConsisteTest, CheckResultServRaisesOnAMalformedResult) {
    const char* cases[] = {
        R"([])",
        R"({})",
        R"({"status": {}})",
        R"({"status": {"ok": "yes"}})",
        R"({"status": {"ok": true}, "packet": [1]})",
    };
    for (const char* text : cases) {
        const QJsonDocument doc = QJsonDocument::fromJson(text);
        // The array is wrapped directly, because Json() would make an empty object of it and so
        // repeat the second case.
        const QJsonValue value = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
        // Raising is turned off here and the call still throws: the flag covers failures the
        // server reports, not answers that cannot be read.
        EXPECT_THROW(CheckResultServ(value, false, 0), ERemoteError) << text;
    }
}

TEST(ConsisteTest, MensErroShowsTheTextOnceThenAbortsSilently) {
    // The robot receives the messages just by being alive in this test; no call here installs it.
    TRobot robot;
    // The text is shown before the throw. EAbort only unwinds the caller, so the user sees one
    // message and not two.
    EXPECT_THROW(MensErro("Operador deve ser informado.", true), EAbort);
    ASSERT_EQ(robot.Messages().size(), 1u);
    EXPECT_EQ(robot.Messages()[0].kind, TMsgKind::Error);
    EXPECT_EQ(robot.Messages()[0].text, "Operador deve ser informado.");

    EXPECT_NO_THROW(MensErro("Só aviso.", false));
    EXPECT_EQ(robot.Messages().size(), 2u);
}

// There is no robot here, so nobody sees the text. The abort must not depend on that, or a caller
// would go on with data it has just refused.
TEST(ConsisteTest, MensErroWithoutServicesStillAborts) {
    EXPECT_THROW(MensErro("Sem serviços.", true), EAbort);
}

}  // namespace
