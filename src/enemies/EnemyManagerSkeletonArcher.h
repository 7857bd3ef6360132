#pragma once
// The skeleton archer, the standing shooter told at full depth: volleys of three arrows 2 s apart
// (the first as soon as it stands on the ground), "Cast Spell" 2 s after the third, and a pause
// of 3.5 s, so that a volley starts 5.5 s after the last shot of the one before. Each arrow leaves
// arrowPos 0.35 s after "Arrow Attack" at 60 along x; to the left it is first turned to a yaw of
// -90°.
#include "enemies/StandingShooter.h"

namespace ew {

class EnemyManagerSkeletonArcher : public StandingShooter {
public:
    Handle<GameObject> arrowPos;   // stage data
    float timeleftAttackSpan = 0;  // the pause after a volley
    int attackCount = 0;           // shots of this volley
    int straightAttackCount = kShotsPerVolley;

    EnemyManagerSkeletonArcher() : StandingShooter({kWindUp, "Arrow Attack"}) {}
    static void DescribeFields(FieldList<EnemyManagerSkeletonArcher>& f);

    Task AttackWait();

    static constexpr int kShotsPerVolley = 3;
    static constexpr double kWindUp = 0.35;
    static constexpr float kShotSpan = 2;
    static constexpr double kCastDelay = 2;
    static constexpr float kVolleyPause = 3.5f;

protected:
    void Rhythm() override;
    GameObject* SpawnPoint() const override { return arrowPos.Get(); }
    void Launch(GameObject& projectile, Rigidbody* body) override;
};

}  // namespace ew
