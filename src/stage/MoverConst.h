#pragma once
// The fixed numbers of the lifts, moving blocks, saws and paddles, and the saws' routes.
#include <array>
#include <vector>

#include "platform/core/Math.h"
#include "platform/tween/Path.h"
#include "platform/tween/TweenState.h"

namespace ew {

struct SawRoute {
    Vec3 start;
    std::vector<Vec3> waypoints;  // the first repeats the start: the path starts where the carrier stands
    float seconds;                // one pass
    PathMode mode;
    LoopType loop;
};

class MoverConst {
public:
    static constexpr float LIFT_RIDE_SECONDS = 1.5f;
    static constexpr float MOVE_BLOCK2_SPEED = 4.5f;
    static constexpr float MOVE_BLOCK2_PROBE = 2.5f;  // along the block's forward axis
    static constexpr float SAW_STEP_DEGREES = -5;     // per physics step, about the blade's own y
    static constexpr float PADDLE_L_STEP_DEGREES = 1;
    static constexpr float PADDLE_R_STEP_DEGREES = -1;
    static constexpr int SAW_ROUTE_RESOLUTION = 10;  // path samples per segment

    // By RotationSawStage::RowType, in its order. The stage's edges: x from -9 to 13, y from -19 to 8.
    static const std::array<SawRoute, 7>& SawRoutes();
};

}  // namespace ew
