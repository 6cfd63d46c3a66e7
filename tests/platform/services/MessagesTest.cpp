// TMessages: rows from the resource, exact texts, missing keys and questions.
#include <gtest/gtest.h>

#include <QJsonArray>

#include "core/Exceptions.h"
#include "robot/Robot.h"
#include "services/Messages.h"

namespace {

// Each test gets a fresh catalogue, filled through the same call that takes a property from the
// resource.
class MessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        msg.SetName("msgPadrao");
        // A row is the key, a bar and the text. The rows include a repeated key, a second bar, a
        // blank at the end and an empty text, one for each rule checked below.
        msg.SetPropertyFromResource(
            "Messages",
            QJsonArray{"Excl|Deseja excluir o dia não útil do operador?",
                       "Excl_compras|Deseja excluir o feriado de compras? ", "Sim|&Sim", "Nao|&Não",
                       "Pipe|a|b", "Vazio|", "Excl|segunda linha da mesma chave"});
    }
    TMessages msg{nullptr};
};

// The first "Excl" row wins, and only the first bar splits, so "Pipe|a|b" gives "a|b". Keys are
// compared whole and by case: "Ex" and "excl" find nothing and come back in brackets, which makes
// a missing text visible. A key with an empty text is not missing and gives "".
TEST_F(MessagesTest, MsgGivesTheTextOfTheFirstRowWithTheKey) {
    const std::pair<const char*, QString> cases[] = {
        {"Excl", "Deseja excluir o dia não útil do operador?"},
        {"Excl_compras", "Deseja excluir o feriado de compras? "},
        {"Nao", "&Não"},
        {"Pipe", "a|b"},
        {"Vazio", ""},
        {"excl", "[excl]"},
        {"Ex", "[Ex]"},
        {"Ausente", "[Ausente]"},
    };
    for (const auto& [key, text] : cases) EXPECT_EQ(msg.Msg(key), text) << key;
}

TEST_F(MessagesTest, RowsMayAlsoComeAsOneTextWithALinePerRow) {
    TMessages other(nullptr);
    // The blank after "dois" has to survive, so the lines are split but not trimmed.
    other.SetPropertyFromResource("Messages", QJsonValue("A|um\nB|dois "));
    EXPECT_EQ(other.Messages().size(), 2);
    EXPECT_EQ(other.Msg("B"), "dois ");
}

TEST_F(MessagesTest, ARowWithoutAKeyIsAResourceError) {
    TMessages other(nullptr);
    // A good row before the bad one does not save the list.
    EXPECT_THROW(other.SetPropertyFromResource("Messages", QJsonArray{"Ok|bom", "sem barra"}),
                 EResourceError);
}

TEST_F(MessagesTest, ShowMsgAlertAsksWithTheCatalogueTextsAndNumbersTheAnswers) {
    TRobot robot;
    // The button's position and the returned answer: the first button gives 10, the second 11, so
    // 9 is added to the position. An unanswered question stays 0 and is not turned into 9.
    const std::pair<int, int> cases[] = {{1, 10}, {2, 11}, {0, 0}};
    for (const auto& [button, expected] : cases) {
        robot.AnswerNextQuestion(button);
        EXPECT_EQ(msg.ShowMsgAlert("Excl", TMsgDlgType::Confirmation, {"Sim", "Nao"}, 0), expected)
            << button;
    }
    ASSERT_EQ(robot.Questions().size(), 3u);
    EXPECT_EQ(robot.Questions()[0].text, "Deseja excluir o dia não útil do operador?");
    // The buttons are passed as keys, and the question has to show the texts found under them.
    EXPECT_EQ(robot.Questions()[0].buttons, QStringList({"&Sim", "&Não"}));
    EXPECT_TRUE(robot.Failures().isEmpty());
}

// Without a robot the result is the same 0 as for a question closed unanswered, so callers have
// one case to handle.
TEST_F(MessagesTest, ShowMsgAlertWithNobodyToAskIsUnanswered) {
    EXPECT_EQ(msg.ShowMsgAlert("Excl", TMsgDlgType::Confirmation, {"Sim", "Nao"}, 0), 0);
}

}  // namespace
