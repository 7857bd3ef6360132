#pragma once
// The golem: walks at 6 (first to the left) and turns at walls like every turning walker, but
// never stops to attack and nothing kills it. It looks only the way it clearly faces (forward x at
// most -0.95 or at least 0.95; not during most of a turn), as far as the stage mask reads, and
// punches what it sees first there when that is the walker's body or another enemy's: it turns
// to the target and plays the punch of that side, every step it sees it, walking on.
#include "enemies/TurningWalker.h"

namespace ew {

class EnemyManagerGolem : public TurningWalker {
public:
    EnemyManagerGolem() : TurningWalker({kWallProbe, nullptr}) { _moveSpeed = 6; }
    static void DescribeFields(FieldList<EnemyManagerGolem>& f);

    std::optional<Vec3> PlayerHit();
    void Attack(const Vec3& targetPos);

    void FixedUpdate() override;

    static constexpr float kWallProbe = 1.5f;
    static constexpr float kClearlyFacing = 0.95f;  // |forward x| from which it looks
    static constexpr float kSightHalfExtent = 0.15f;
    static constexpr Vec3 kSightOffset{0.5f, 1, 0};

protected:
    bool DiesBy(std::string_view tag, ContactKind kind) const override;
};

}  // namespace ew
