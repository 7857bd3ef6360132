#pragma once
// The red slime kind: the slime's walk, look, attack and death, without the fireplace behaviour.
#include "enemies/TurningWalker.h"

namespace ew {

class EnemyManagerSlimeRed : public TurningWalker {
public:
    EnemyManagerSlimeRed() : TurningWalker({kWallProbe, "Move Forward"}) { _moveSpeed = 3; }
    static void DescribeFields(FieldList<EnemyManagerSlimeRed>& f);

    std::optional<Vec3> PlayerHit() { return LookAhead(kLookReach); }
    void Attack();

    void Awake() override;
    void FixedUpdate() override;

    static constexpr float kWallProbe = 2;
    static constexpr float kLookReach = 2;
};

}  // namespace ew
