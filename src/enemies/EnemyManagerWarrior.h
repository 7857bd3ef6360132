#pragma once
// The warrior: hurls a hammer every 2 s while it stands on the ground (the first at once), from
// hammerPos 0.35 s after "Melee Left Attack 01": an impulse of (+-1, 1, 0) × 12 at the point 5
// above the hammer, so that it flies up and forward, spinning.
#include "enemies/StandingShooter.h"

namespace ew {

class EnemyManagerWarrior : public StandingShooter {
public:
    Handle<GameObject> hammerPos;  // stage data

    EnemyManagerWarrior() : StandingShooter({kWindUp, "Melee Left Attack 01"}) { _addPower = 12; }
    static void DescribeFields(FieldList<EnemyManagerWarrior>& f);

    static constexpr double kWindUp = 0.35;
    static constexpr float kShotSpan = 2;
    static constexpr float kLeverHeight = 5;  // the impulse acts this far above the hammer

protected:
    void Rhythm() override;
    GameObject* SpawnPoint() const override { return hammerPos.Get(); }
    void Launch(GameObject& projectile, Rigidbody* body) override;
};

}  // namespace ew
