// docs/scenarios.md stays true to the runner: every example in it parses, and together the
// examples show every statement kind the grammar knows.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <set>

#include "ScenarioGrammar.h"
#include "ScenarioParser.h"
#include "ScenarioSyntaxError.h"

namespace {

QStringList ExampleBlocks() {
    QFile doc(QStringLiteral(KOV_SCENARIO_DOC));
    if (!doc.open(QIODevice::ReadOnly)) return {};
    static const QRegularExpression block(QStringLiteral("```\\n(.*?)```"),
                                          QRegularExpression::DotMatchesEverythingOption);
    QStringList blocks;
    for (auto it = block.globalMatch(QString::fromUtf8(doc.readAll())); it.hasNext();)
        blocks << it.next().captured(1);
    return blocks;
}

void CollectKinds(const std::vector<TScenarioStatement>& statements, std::set<QString>& kinds) {
    for (const TScenarioStatement& s : statements) {
        kinds.insert(s.kind);
        CollectKinds(s.body, kinds);
    }
}

TEST(ScenarioDocs, EveryExampleParsesAndEveryStatementHasOne) {
    const QStringList blocks = ExampleBlocks();
    ASSERT_FALSE(blocks.isEmpty()) << KOV_SCENARIO_DOC;
    std::set<QString> shown;
    for (const QString& block : blocks) {
        // The command lines of the text are shell, not scenario.
        if (block.contains(QLatin1String("kov_scenario")) || block.contains(QLatin1String("ctest")))
            continue;
        // An include's file is not the docs' business: it reads as empty, and shows the kind.
        const auto reader = [&shown](const QString&) {
            shown.insert(kIncludeKind);
            return QString();
        };
        try {
            CollectKinds(ParseScenario(block, reader), shown);
        } catch (const EScenarioSyntax& e) {
            ADD_FAILURE() << "line " << e.Line() << ": " << e.Message().toStdString() << "\nin:\n"
                          << block.toStdString();
        }
    }
    QStringList missing;
    for (const TStatementRule& rule : TScenarioGrammar::Instance().Statements())
        if (!shown.count(rule.kind)) missing << rule.kind;
    EXPECT_EQ(missing.join(", ").toStdString(), "");
}

}  // namespace
