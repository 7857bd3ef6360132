#pragma once
// A component that reacts to fire implements FireTarget. The tap dispatcher (TapManager) calls it
// on the object a tap or spreading fire reached, when that object's tag has a row in the tap fire
// table (foundation/TapFireTable.h) that calls its target; the tint and removal follow the row.
#include <optional>

#include "platform/core/Math.h"

namespace ew {

class FireTarget {
public:
    virtual ~FireTarget() = default;
    // tapPoint: where the tap hit, for rows that pass it on; empty when fire spread to the object,
    // for taps of the versus battle and for rows that call without a point.
    virtual void CatchFire(std::optional<Vec3> tapPoint) = 0;
};

}  // namespace ew
