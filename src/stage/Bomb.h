#pragma once
// A bomb the player lights (tag "Bomb"): lit by the tap, it bursts once, 1.5 s later (BombBurst).
// A bomb removed before then (by another explosion) never bursts: the fuse goes with it.
#include <optional>

#include "foundation/FireTarget.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "stage/BombBurst.h"

namespace ew {

class Bomb : public Component, public FireTarget {
public:
    bool isBomb = false;
    Handle<GameObject> parentObj;
    AssetRef effectBurst;
    AssetRef explosion;

    void SetBomb();
    void Burst();
    void CatchFire(std::optional<Vec3> tapPoint) override;

    void Start() override;

    static void DescribeFields(FieldList<Bomb>& f) {
        f.Field("effectBurst", &Bomb::effectBurst).Field("explosion", &Bomb::explosion);
    }

private:
    Task Fuse();
    BombBurst burst_;
};

}  // namespace ew
