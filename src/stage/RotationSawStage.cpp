/*
 * Start looks up the route for the row type, puts the carrier at its beginning and runs an endless
 * linear tween along its waypoints. OnDisable kills that tween, and as it is built in Start and
 * not on enabling, the handle is the one link between the two.
 */
#include "stage/RotationSawStage.h"

#include <cstddef>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/TweenManager.h"
#include "stage/MoverConst.h"

namespace ew {

void RotationSawStage::DescribeFields(FieldList<RotationSawStage>& f) {
    using R = RowType;
    f.Enum("rowType", &RotationSawStage::rowType,
           {{"OneLap", R::OneLap},
            {"HalfLapTop", R::HalfLapTop},
            {"HalfLapUnder", R::HalfLapUnder},
            {"UpDownLeft", R::UpDownLeft},
            {"UpDownRight", R::UpDownRight},
            {"LeftRightTop", R::LeftRightTop},
            {"LeftRightUnder", R::LeftRightUnder}});
}

void RotationSawStage::Start() {
    auto* tweens = world().GetSystem<TweenManager>();
    if (!tweens) return;
    // The enum's number is the index into the route table, so the two must keep the same order:
    // HalfLapUnder, for example, takes entry 2.
    const SawRoute& route = MoverConst::SawRoutes().at(static_cast<std::size_t>(rowType));
    // The carrier is placed before the tween is made, so that the path sets out from the route's
    // start and not from where the stage data put it.
    transform().SetPosition(route.start);
    _tween = tweens
                 ->Path(transform(), route.waypoints, route.seconds, PathType::Linear, route.mode,
                        MoverConst::SAW_ROUTE_RESOLUTION)
                 .SetEase(Ease::Linear)
                 .SetLoops(-1, route.loop)
                 .SetLink(gameObject());
}

void RotationSawStage::OnDisable() {
    // A no-op once the tween system is gone.
    _tween.Kill();
}

}  // namespace ew
