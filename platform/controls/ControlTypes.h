// Enumerated looks of the standard controls, named as the form resources write them.
#pragma once

// The cut of a panel's inner or outer bevel.
enum class TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };

// What a bevel draws, and whether it looks sunk or raised.
enum class TBevelShape {
    bsBox,
    bsFrame,
    bsTopLine,
    bsBottomLine,
    bsLeftLine,
    bsRightLine,
    bsSpacer
};
enum class TBevelStyle { bsLowered, bsRaised };

// Border of a scroll box (and of any control that has a single line or none).
enum class TBorderStyle { bsNone, bsSingle };
