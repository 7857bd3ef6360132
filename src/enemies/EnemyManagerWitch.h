#pragma once
// The witch, the flyer told at full depth: hovers and flies at 4; after timeleft has run out it
// looks the way it faces every step, as far as the stage mask reads, and on seeing the walker's
// body stops flying for good, plays "Fly Melee Right Attack 01" and, held still for the wind-up
// (0.8 s when it can move, else 0.5 s), casts effectWitch from its wand (enemyWeapon). It looks
// again 1.5 s after each sighting. A trap kills it; its ragdoll takes its place.
//
// Each physics step: dead: the ragdoll and nothing else; not casting: the hover; the look when
// timeleft is out; then Fly while it can move.
#include <optional>

#include "enemies/Flyer.h"
#include "platform/core/GameObject.h"

namespace ew {

class EnemyManagerWitch : public Flyer {
public:
    float timeleft = 0;              // until it looks again
    AssetRef effectWitch;            // stage data: the spell template, carrying WitchAttack
    Handle<GameObject> enemyWeapon;  // stage data: the wand the spell leaves from

    static void DescribeFields(FieldList<EnemyManagerWitch>& f);

    std::optional<Vec3> PlayerHit();
    void Attack();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    static constexpr float kSightHalfExtent = 0.2f;
    static constexpr Vec3 kSightOffset{0.5f, 1, 0};
    static constexpr float kLookAgain = 1.5f;
    static constexpr double kWindUpFlying = 0.8;
    static constexpr double kWindUpStanding = 0.5;
    static constexpr Vec3 kSpellRotation{0, 90, -90};

private:
    Task WeaponThrow(double windUp);

    PrefabTemplate spell_;
};

}  // namespace ew
