#pragma once
// Pins particle `particle` of `rope` (negative counts from the end: -1 is the last) to `target`
// where the particle stands when the pin is made. A target with a rigid body (on it or an
// ancestor) holds the particle both ways: a dynamic body hangs on the rope and drags it, a
// kinematic one carries the rope end along; the rope does not collide with it. While that body is
// disabled the particle hangs free, and is held again where it stands once the body is back (its
// Bullet object may be rebuilt at any step: the rope follows it). A target without
// one fixes the particle to its transform, which it follows when moved. No target: the particle
// stays where it is in the world. Disabled or removed, the particle goes free.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/rope/Rope.h"

namespace ew {

class RopeAttachment : public Component {
public:
    Handle<Rope> rope;
    InRange<RopeParticleLimits> particle{0};
    Handle<GameObject> target;

    static void DescribeFields(FieldList<RopeAttachment>& f) {
        f.Field("rope", &RopeAttachment::rope)
            .Field("particle", &RopeAttachment::particle)
            .Field("target", &RopeAttachment::target);
    }

    // Whether the rope holds the particle by this attachment now.
    bool IsHolding() const { return holding_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Rope;
    Rope* attachedTo_ = nullptr;
    bool holding_ = false;
};

}  // namespace ew
