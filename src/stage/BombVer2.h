#pragma once
// A bomb that bursts when it lands: on its first contact with a body on the stage layer it bursts
// as a lit bomb does (BombBurst). A tap does not light it.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "stage/BombBurst.h"

namespace ew {

class BombVer2 : public Component {
public:
    Handle<GameObject> parentObj;
    AssetRef effectBurst;
    AssetRef explosion;

    void Burst();

    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;

    static void DescribeFields(FieldList<BombVer2>& f) {
        f.Field("effectBurst", &BombVer2::effectBurst).Field("explosion", &BombVer2::explosion);
    }

private:
    BombBurst burst_;
};

}  // namespace ew
