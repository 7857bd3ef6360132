#pragma once
// A magnet above the stage. Each frame it casts a box (half extents rayScale, taken from its world
// scale when it starts) straight down over at most 30 units against stageLayer; a metal object
// first in the box is lifted: a rigid body loses its gravity and is pulled up at 30 units/s².
// A metal body that touches the magnet is grabbed 0.1 s later (see MagnetGrab) and given a
// Magnetter, so that metal hanging from the magnet catches more.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"

namespace ew {

class MagnetForce : public Component {
public:
    // Stage data.
    LayerMask stageLayer{};
    // State.
    Vec3 rayScale{0, 0, 0};
    Handle<GameObject> magObj;

    void DoMagnetedMetal(GameObject& target);
    void CollisionMagnet(float delay, GameObject& target);

    static void DescribeFields(FieldList<MagnetForce>& f) {
        f.Field("stageLayer", &MagnetForce::stageLayer)
            .Field("rayScale", &MagnetForce::rayScale)
            .Field("magObj", &MagnetForce::magObj);
    }

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace ew
