// Where a dialog opens beside the anchor, inside the room, as a table of cases.
#include <gtest/gtest.h>

#include "qt/DialogPlacement.h"

namespace {

struct PlacementRow {
    const char* name;
    QRect anchor;
    QSize frame;
    QPoint expected;
};

class DialogPlacementTest : public ::testing::TestWithParam<PlacementRow> {};

// QRect counts a width, so the room covers x 0 to 999 and y 0 to 799; a frame 300 wide can start
// no further right than 700.
const QRect kRoom(0, 0, 1000, 800);

TEST_P(DialogPlacementTest, OpensBesideTheAnchorInsideTheRoom) {
    const PlacementRow& row = GetParam();
    const QPoint at = DialogPlacement::Beside(row.frame, row.anchor, kRoom);
    EXPECT_EQ(at, row.expected);
    const QRect placed(at, row.frame);
    EXPECT_TRUE(kRoom.contains(placed));
    // An anchor that fills the room leaves no free side, so that one case is let off the overlap
    // check but must still stay inside the room.
    if (row.name != std::string("NoWayBesideCoversLeast")) {
        EXPECT_FALSE(placed.intersects(row.anchor));
    }
}

// The expected points leave 8 pixels between frame and anchor: 100 + 150 + 8 = 258 on the right,
// 800 - 300 - 8 = 492 on the left, 100 + 80 + 8 = 188 below and 650 - 200 - 8 = 442 above.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogPlacementTest,
    ::testing::Values(
        PlacementRow{"ToTheRight", QRect(100, 100, 150, 80), QSize(300, 200), QPoint(258, 100)},
        PlacementRow{"ToTheLeftAtTheRightEdge", QRect(800, 100, 150, 80), QSize(300, 200),
                     QPoint(492, 100)},
        PlacementRow{"SlidUpToStayInTheRoom", QRect(100, 700, 150, 80), QSize(300, 200),
                     QPoint(258, 600)},
        PlacementRow{"BelowAWideAnchor", QRect(0, 100, 1000, 80), QSize(300, 200), QPoint(0, 188)},
        PlacementRow{"AboveAWideAnchorAtTheBottom", QRect(0, 650, 1000, 80), QSize(300, 200),
                     QPoint(0, 442)},
        PlacementRow{"NoWayBesideCoversLeast", QRect(0, 0, 1000, 800), QSize(300, 200),
                     QPoint(700, 0)}),
    [](const ::testing::TestParamInfo<PlacementRow>& info) {
        return std::string(info.param.name);
    });

}  // namespace
