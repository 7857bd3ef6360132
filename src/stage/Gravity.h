#pragma once
// Extra gravity: each physics step its object's rigid body falls faster by a downward acceleration
// of 10 on top of normal gravity.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/Rigidbody.h"

namespace ew {

class Gravity : public Component {
public:
    Handle<Rigidbody> rbody;

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace ew
