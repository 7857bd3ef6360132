#pragma once
// A rocket (tag "Rocket", with a rigid body): lit by the tap, it thrusts along its own up axis each
// physics step; on its first contact with a body on the stage layer (lit or not) it bursts: the
// burst effect under the stage object for 1 s, and the rocket is removed.
#include <optional>

#include "foundation/FireTarget.h"
#include "platform/assets/PrefabTemplate.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"

namespace ew {

class Rocket : public Component, public FireTarget {
public:
    bool isIgnition = false;
    float speed = 10;
    AssetRef effectBurst;
    Handle<GameObject> parentObj;

    void SetFireFlg();
    void CatchFire(std::optional<Vec3> tapPoint) override;

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;

    static void DescribeFields(FieldList<Rocket>& f) {
        f.Field("speed", &Rocket::speed).Field("effectBurst", &Rocket::effectBurst);
    }

private:
    PrefabTemplate burst_;
    bool hasBurst_ = false;
};

}  // namespace ew
