// The parts of a command: the plan for one operator, the progress bar, the choice to send keys,
// the history table.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "ChangePlan.h"
#include "PacketTable.h"
#include "ProgressBar.h"
#include "RemoteCalendar.h"

namespace {

TEST(WritePartsTest, StoredDaysAreKeptAndOnlyMissingOnesIncluded) {
    // Given out of date order, with one name that differs from the offered one and one that is
    // empty.
    const TDayOffList stored{{QDate(2020, 12, 25), QStringLiteral("Ceia")},
                             {QDate(2020, 1, 1), QString()}};
    const TDayOffList wanted{{QDate(2020, 1, 1), QStringLiteral("Confraternização Universal")},
                             {QDate(2020, 4, 21), QStringLiteral("Tiradentes")},
                             {QDate(2020, 12, 25), QStringLiteral("Natal")}};
    // Days match by date alone: "Ceia" stays although "Natal" is offered, and an empty description
    // is not filled in.
    const TOperatorPlan plan = TOperatorPlan::For("000000000001", stored, wanted);
    EXPECT_EQ(plan.included, (TDayOffList{{QDate(2020, 4, 21), QStringLiteral("Tiradentes")}}));
    // ASSERT, because the at() calls below need both entries to exist.
    ASSERT_EQ(plan.kept.size(), 2);
    // Kept days come out in date order, not in stored order.
    EXPECT_EQ(plan.kept.at(0).stored, (TDayOff{QDate(2020, 1, 1), QString()}));
    EXPECT_EQ(plan.kept.at(0).offered, QStringLiteral("Confraternização Universal"));
    EXPECT_EQ(plan.kept.at(1).stored, (TDayOff{QDate(2020, 12, 25), QStringLiteral("Ceia")}));
}

TEST(WritePartsTest, NothingStoredIncludesEverything) {
    const TDayOffList wanted{{QDate(2020, 4, 21), QStringLiteral("Tiradentes")}};
    // With nothing stored, no date can match, so the whole wanted list passes through unchanged.
    const TOperatorPlan plan = TOperatorPlan::For("000000000001", {}, wanted);
    EXPECT_EQ(plan.included, wanted);
    EXPECT_TRUE(plan.kept.isEmpty());
}

TEST(WritePartsTest, ProgressBarRendering) {
    EXPECT_EQ(TProgressBar::Render(0, 4, 8), QStringLiteral("[........] 0/4"));
    // 3 of 12 fills 8 * 3 / 12 = 2 cells, and the count is padded to the width of the total so the
    // line keeps its length.
    EXPECT_EQ(TProgressBar::Render(3, 12, 8), QStringLiteral("[##......]  3/12"));
    EXPECT_EQ(TProgressBar::Render(12, 12, 8), QStringLiteral("[########] 12/12"));
}

TEST(WritePartsTest, HistoryPacketAsATable) {
    using kov::wire::PacketField;
    kov::wire::DataPacket packet({{"DTFERIOPER", PacketField::Type::DateTime, 0},
                                  {"TIPO", PacketField::Type::String, 10},
                                  {"QUANDO", PacketField::Type::DateTime, 0},
                                  {"DSNOVA", PacketField::Type::String, 40}});
    // Dates are day numbers whose fraction is the time of day: 44190 is 25/12/2020, and the .5 in
    // 46374.5 is 12:00.
    packet.appendRow(QJsonArray{44190, "incluído", 46374.5, "Natal"});
    packet.appendRow(QJsonArray{44191, "excluído", 46374.75, ""});
    // Columns take the width of their longest text, not the declared size: TIPO is declared 10 but
    // gets 8, for "incluído". The last column is not padded, so an empty cell leaves just the
    // two-space gap.
    EXPECT_EQ(PacketTable::Render(packet),
              QStringLiteral("DTFERIOPER  TIPO      QUANDO               DSNOVA\n"
                             "25/12/2020  incluído  18/12/2026 12:00:00  Natal\n"
                             "26/12/2020  excluído  18/12/2026 18:00:00  \n"));
}

}  // namespace
