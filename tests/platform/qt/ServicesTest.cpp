// The services the layer asks of the view: questions, the picker, the busy animation.
#include <QAbstractButton>
#include <QMessageBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "ViewFixture.h"
#include "qt/BusyOverlay.h"
#include "services/Showavi.h"

namespace {

using ServicesTest = ViewFixture;

struct AnswerCase {
    const char* name;
    QString button;  // the button to click; empty closes the question unanswered
    int expected;
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

class AskTest : public ViewFixture, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(AskTest, ReturnsTheButtonsPosition) {
    const QString button = GetParam().button;
    bool openAfterEscape = false;
    view.SetDialogHook([button, &openAfterEscape](QDialog& dialog) {
        QTimer::singleShot(0, &dialog, [&dialog, button, &openAfterEscape] {
            auto& box = static_cast<QMessageBox&>(dialog);
            for (QAbstractButton* b : box.buttons())
                if (b->text() == button) return b->click();
            QTest::keyClick(&box, Qt::Key_Escape);
            openAfterEscape = box.isVisible();
            if (openAfterEscape) box.done(0);
        });
    });
    EXPECT_EQ(view.Ask(QStringLiteral("Deseja excluir o dia não útil do operador?"),
                       TMsgDlgType::Confirmation, {QStringLiteral("&Sim"), QStringLiteral("&Não")}),
              GetParam().expected);
    EXPECT_FALSE(openAfterEscape);
}

INSTANTIATE_TEST_SUITE_P(Answers, AskTest,
                         ::testing::Values(AnswerCase{"First", QStringLiteral("&Sim"), 1},
                                           AnswerCase{"Second", QStringLiteral("&Não"), 2},
                                           AnswerCase{"ClosedWithEscape", QString(), 0}),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ServicesTest, PickRowReturnsTheChosenRowOrNone) {
    const QList<QStringList> rows{{"000000000001", "Ana"}, {"000000000002", "Bruno"}};
    for (const auto& [accept, expected] : {std::pair{true, 1}, std::pair{false, -1}}) {
        view.SetDialogHook([accept = accept](QDialog& dialog) {
            QTimer::singleShot(0, &dialog, [&dialog, accept] {
                dialog.findChild<QTableWidget*>()->selectRow(1);
                accept ? dialog.accept() : dialog.reject();
            });
        });
        EXPECT_EQ(view.PickRow(QStringLiteral("Operadores"), {"Código", "Nome"}, rows), expected);
    }
}

TEST_F(ServicesTest, BusyAnimationShowsTheInnermostKind) {
    Showavi::ActiveShowAvi(nullptr, TShowAvi::Connecting);
    EXPECT_EQ(view.Busy().Text(), "Conectando...");
    Showavi::ActiveShowAvi(nullptr, TShowAvi::Fetching);
    EXPECT_EQ(view.Busy().Text(), "Buscando dados...");
    EXPECT_TRUE(view.Busy().isVisible());
    Showavi::DeactiveShowAvi();
    EXPECT_EQ(view.Busy().Text(), "Conectando...");
    Showavi::DeactiveShowAvi();
    Showavi::DeactiveShowAvi();
    EXPECT_FALSE(view.Busy().isVisible());
    EXPECT_EQ(view.Busy().Depth(), 0);
}

}  // namespace
