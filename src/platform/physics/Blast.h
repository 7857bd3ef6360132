#pragma once
// A demolition blast at its object's position. Set off, it waits `delay` seconds of fixed steps and
// then, in one fixed step, pushes every dynamic body with a (non-trigger) collider on `mask` within
// `radius` outward, once: an impulse of `force` × (1 − distance / radius) from the centre to the
// body's position. `upwardLift` takes the centre that far below the object, so bodies level with it
// are thrown up as well as away. A body at the centre goes straight up. Kinematic bodies are not
// moved. Waits and pushes in fixed steps only, so a run repeats exactly.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

namespace ew {

class Blast : public Component {
public:
    float radius = 5;
    float force = 10;      // impulse at the centre
    float upwardLift = 0;  // how far below the object the push comes from
    float delay = 0;       // seconds from SetOff to the push
    bool setOffOnStart = false;
    LayerMask mask{0xFFFFFFFFu};

    // Arms the blast with its own delay; a blast that has already pushed, or is armed, stays as it is.
    void SetOff();
    bool IsArmed() const { return armed_; }
    bool HasPushed() const { return pushed_; }
    // How many bodies the push moved (0 before it).
    int pushedBodies() const { return pushedBodies_; }

    void Start() override;
    void FixedUpdate() override;

    static void DescribeFields(FieldList<Blast>& f) {
        f.Field("radius", &Blast::radius)
            .Field("force", &Blast::force)
            .Field("upwardLift", &Blast::upwardLift)
            .Field("delay", &Blast::delay)
            .Field("setOffOnStart", &Blast::setOffOnStart)
            .Field("mask", &Blast::mask);
    }

private:
    void Push();

    bool armed_ = false;
    bool pushed_ = false;
    int pushedBodies_ = 0;
    std::int64_t stepsLeft_ = 0;
};

}  // namespace ew
