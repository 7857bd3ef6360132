#pragma once
// Carries a saw along one of the fixed routes round the stage's edge (MoverConst::SawRoutes), for
// ever: when it starts it stands at the route's start (world position) and follows the waypoints in
// straight lines at constant speed, lap after lap (OneLap) or there and back (the others). The route
// stops when the carrier becomes inactive.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/tween/Tween.h"

namespace ew {

class RotationSawStage : public Component {
public:
    enum class RowType {
        OneLap = 0,
        HalfLapTop = 1,
        HalfLapUnder = 2,
        UpDownLeft = 3,
        UpDownRight = 4,
        LeftRightTop = 5,
        LeftRightUnder = 6,
    };

    RowType rowType = RowType::OneLap;  // stage data

    static void DescribeFields(FieldList<RotationSawStage>& f);

    void Start() override;
    void OnDisable() override;

private:
    Tween _tween;
};

}  // namespace ew
