#pragma once
// The naked man: walks at 6 (first to the left); placed with _shakeHead, _nodHead or _talking it
// starts relaxed with that gesture. It attacks what it sees 2 ahead and also the walker's body
// when it touches it ("Melee Left Attack 01", with its attack volume if it has one). Its death is
// tested after it has walked; its ragdoll keeps the turn it had.
#include "enemies/TurningWalker.h"

namespace ew {

class EnemyManagerNakedMale : public TurningWalker {
public:
    bool _shakeHead = false;  // stage data
    bool _nodHead = false;    // stage data
    bool _talking = false;    // stage data

    EnemyManagerNakedMale() : TurningWalker({kWallProbe, "Walk"}) { _moveSpeed = 6; }
    static void DescribeFields(FieldList<EnemyManagerNakedMale>& f);

    std::optional<Vec3> PlayerHit() { return LookAhead(kLookReach); }
    void Attack();

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;

    static constexpr float kWallProbe = 1.5f;
    static constexpr float kLookReach = 2;
};

}  // namespace ew
