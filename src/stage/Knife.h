#pragma once
// A knife hanging above the way, its body's gravity off: when the first thing straight below it (a
// box cast of 0.49 × its scale) is a character's body it drops, once, with an impulse of 6000
// down; 2 s after it touches an object tagged "Floor" it is removed. A block between shields.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace ew {

class Knife : public Component {
public:
    Handle<Rigidbody> rbody;
    Vec3 halfScale{0, 0, 0};
    Handle<GameObject> hit;
    bool hitFlg = false;
    bool fallFlg = false;
    LayerMask mask{};

    void DestroyObj();

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    Task RemoveLater();
    bool removing_ = false;
};

}  // namespace ew
