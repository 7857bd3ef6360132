#pragma once
// Extra gravity: each physics step its object's rigid body falls faster by a downward acceleration
// of 10 on top of normal gravity. A magnet's grab removes it (MagnetReleased).
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/Rigidbody.h"
#include "stage/MagnetGrab.h"

namespace ew {

class Gravity : public Component, public MagnetReleased {
public:
    Handle<Rigidbody> rbody;

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace ew
