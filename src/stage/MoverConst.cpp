/*
 * Holds the table of saw routes, built on the first call and shared by reference afterwards.
 */
#include "stage/MoverConst.h"

namespace ew {

// The entries are found by position, so adding or reordering one means changing RowType to match.
const std::array<SawRoute, 7>& MoverConst::SawRoutes() {
    // The edges are 22 wide and 27 high, so the full lap is 98 units in 10 seconds, while a top
    // half lap is 13 + 22 + 13 = 48 units in 7.
    constexpr float kLeft = -9, kRight = 13, kTop = 8, kBottom = -19;
    static const std::array<SawRoute, 7> routes = {{
        // OneLap: clockwise round the edge (x to the right, y up), closed back to the start.
        {{kLeft, kTop, 0},
         {{kLeft, kTop, 0}, {kRight, kTop, 0}, {kRight, kBottom, 0}, {kLeft, kBottom, 0}},
         10,
         PathMode::Closed,
         LoopType::Restart},
        // HalfLapTop
        {{kLeft, -5, 0},
         {{kLeft, -5, 0}, {kLeft, kTop, 0}, {kRight, kTop, 0}, {kRight, -5, 0}},
         7,
         PathMode::Open,
         LoopType::Yoyo},
        // HalfLapUnder
        {{kLeft, -6, 0},
         {{kLeft, -6, 0}, {kLeft, kBottom, 0}, {kRight, kBottom, 0}, {kRight, -6, 0}},
         7,
         PathMode::Open,
         LoopType::Yoyo},
        // UpDownLeft
        {{kLeft, kTop, 0}, {{kLeft, kTop, 0}, {kLeft, kBottom, 0}}, 6, PathMode::Open, LoopType::Yoyo},
        // UpDownRight
        {{kRight, kTop, 0}, {{kRight, kTop, 0}, {kRight, kBottom, 0}}, 6, PathMode::Open, LoopType::Yoyo},
        // LeftRightTop
        {{kLeft, kTop, 0}, {{kLeft, kTop, 0}, {kRight, kTop, 0}}, 6, PathMode::Open, LoopType::Yoyo},
        // LeftRightUnder
        {{kLeft, kBottom, 0}, {{kLeft, kBottom, 0}, {kRight, kBottom, 0}}, 6, PathMode::Open, LoopType::Yoyo},
    }};
    return routes;
}

}  // namespace ew
