#pragma once
// The slime, the turning walker told at full depth: walks at 3 (right when placed at a yaw of
// exactly 90°, else left), looks 2 ahead for the walker while on the ground and on a sighting
// stands, enables its attack volume and plays "Melee Attack"; a trap kills it and its ragdoll
// takes its place. A red one (slimeType Red) that enters a volume tagged "FirePlace" (a lit
// fireplace's own volume is tagged "FirePlaceVolume", so that no tap target is a volume) heads for
// the fireplace and from then on no longer turns at walls.
//
// Each physics step: extra gravity; dead: the ragdoll and nothing else; grounded: the look, and
// the attack on a sighting; then Move.
#include "enemies/TurningWalker.h"

namespace ew {

class EnemyManagerSlime : public TurningWalker {
public:
    enum class SlimType { Blue = 0, Red = 1 };

    SlimType slimeType = SlimType::Blue;  // stage data
    float targetFirePosX = 0;             // the fireplace's x, taken when a red slime starts
    bool _fireOn = false;                 // heading for the fireplace

    EnemyManagerSlime() : TurningWalker({kWallProbe, "Move Forward"}) { _moveSpeed = 3; }
    static void DescribeFields(FieldList<EnemyManagerSlime>& f);

    std::optional<Vec3> PlayerHit() { return LookAhead(kLookReach); }
    void Attack();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;

    static constexpr float kWallProbe = 2;
    static constexpr float kLookReach = 2;

protected:
    bool ProbesWalls() const override { return !_fireOn; }
};

}  // namespace ew
