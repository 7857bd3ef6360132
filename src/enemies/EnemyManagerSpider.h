#pragma once
// The spider: runs at 7 (first to the left), looks only 1 ahead; on a sighting it runs, then
// stands, enables its attack volume and plays "Projectile Attack". Its ragdoll keeps the turn it
// had when it died.
#include "enemies/TurningWalker.h"

namespace ew {

class EnemyManagerSpider : public TurningWalker {
public:
    EnemyManagerSpider() : TurningWalker({kWallProbe, "Run Forward"}) { _moveSpeed = 7; }
    static void DescribeFields(FieldList<EnemyManagerSpider>& f);

    std::optional<Vec3> PlayerHit() { return LookAhead(kLookReach); }
    void Attack();

    void FixedUpdate() override;

    static constexpr float kWallProbe = 2;
    static constexpr float kLookReach = 1;
};

}  // namespace ew
