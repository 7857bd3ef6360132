#pragma once
// A birdcage whose door swings open (to the local rotation (-90, 0, 180) over 1.5 s) when a candle
// or a statue asks; once open, the cage is put on the layer "Stage" (the walker treats it as
// stage from then on). The door's colliders are off while it swings: a static collider turned into
// a body is pushed out by the physics at whatever speed the overlap asks, which threw a walker at
// the door off the stage. It is solid again once it stands open.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"

namespace ew {

class Collider;

class Birdcage : public Component {
public:
    static constexpr float kDoorSeconds = 1.5f;

    Handle<GameObject> door;  // stage data
    bool isOpen = false;      // the swing has completed

    void DoorOpen();

    static void DescribeFields(FieldList<Birdcage>& f);

    void OnDestroy() override;

private:
    Tween _tween;
    std::vector<Handle<Collider>> swingOff_;  // the door's colliders switched off for the swing
};

}  // namespace ew
