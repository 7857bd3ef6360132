#pragma once
// A body that starts asleep: when it starts, its object's rigid body (if any) is put to sleep, so
// it hangs where it was placed until something touches it or it is woken.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/Rigidbody.h"

namespace ew {

class BodySleep : public Component {
public:
    Handle<Rigidbody> rbody;

    void Start() override;
};

}  // namespace ew
