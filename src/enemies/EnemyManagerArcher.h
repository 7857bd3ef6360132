#pragma once
// The archer: one crossbow bolt every 2 s while it stands on the ground (the first at once),
// leaving arrowPos 0.7 s after "Crossbow Reload" at 60 along x; to the left the bolt is first
// turned half a turn about z.
#include "enemies/StandingShooter.h"

namespace ew {

class EnemyManagerArcher : public StandingShooter {
public:
    Handle<GameObject> arrowPos;  // stage data
    bool _canAttack = false;      // it has stood on the ground, so its timer runs

    EnemyManagerArcher() : StandingShooter({kWindUp, "Crossbow Reload"}) {}
    static void DescribeFields(FieldList<EnemyManagerArcher>& f);

    static constexpr double kWindUp = 0.7;
    static constexpr float kShotSpan = 2;

protected:
    void Rhythm() override;
    GameObject* SpawnPoint() const override { return arrowPos.Get(); }
    void Launch(GameObject& projectile, Rigidbody* body) override;
};

}  // namespace ew
