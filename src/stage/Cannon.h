#pragma once
// A cannon that fires by itself: each physics step after its cooldown it looks along the x axis on
// the side its muzzle faces (a box cast the size of the cannon, as far as the integer value of
// `mask` taken as a distance); when the first thing in line is a character's body it fires a copy
// of `bullet` from the muzzle, pushed along the muzzle's forward axis by `speed` for one step, and
// cools down for 0.8 s. A block between the cannon and the character shields it.
#include "platform/assets/PrefabTemplate.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace ew {

class Cannon : public Component {
public:
    AssetRef bullet;
    Handle<GameObject> bulletPos;
    float speed = 1000;
    Handle<Rigidbody> rbody;
    Vec3 halfScale{0.5f, 0.5f, 0.5f};
    bool hitFlg = false;
    Handle<GameObject> hit;
    LayerMask mask{};
    float timeleft = 0;
    Handle<GameObject> parentObj;

    void Start() override;
    void FixedUpdate() override;

    static void DescribeFields(FieldList<Cannon>& f) {
        f.Field("bullet", &Cannon::bullet)
            .Field("bulletPos", &Cannon::bulletPos)
            .Field("speed", &Cannon::speed)
            .Field("mask", &Cannon::mask);
    }

private:
    void Fire();
    PrefabTemplate bullet_;
};

}  // namespace ew
