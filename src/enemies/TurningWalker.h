#pragma once
// What the turning walkers share (the slimes, the spider, the naked man, the golem and the plant
// monster): they walk left and right at their speed and, when the wall probe ahead of them hits
// the stage, flip their direction at once and turn round over 2 s, walking no further until the
// turn is done (their last velocity carries them meanwhile). Those with an attack volume stand
// while their attack plays and then walk on the way they face.
//
// Walk, one physics step (LEFT or RIGHT), while no turn is under way: facing yaw -90° or 90°,
// velocity (-+_moveSpeed, current y, current z), the walk flag set; then, unless the kind skips
// it, the wall probe: a line from 1.7 above its feet, wallProbe units along its forward axis,
// against stageLayer.
#include <optional>

#include "enemies/EnemyBase.h"
#include "enemies/EnemyKind.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tween.h"

namespace ew {

class TurningWalker : public EnemyKind {
public:
    using MOVE = EnemyBase::MOVE;

    float _moveSpeed = 3;
    MOVE _moveDirection = MOVE::LEFT;
    bool _isTurnNow = false;  // a turn is under way; walking pauses
    // Stage data of the kinds that have one: a volume that harms while enabled.
    Handle<Collider> attackVolume;

    void Move(MOVE direction);
    void Walk(MOVE direction);
    // Stops a running turn (nothing calls it; the turn also ends with the enemy).
    void TweenDestroy();

    static constexpr float kTurnSeconds = 2;
    static constexpr float kLookHalfExtent = 0.25f;  // × the enemy's world scale
    static constexpr float kLookHeight = 1;

protected:
    struct Gait {
        float wallProbe;       // how far ahead the wall probe reaches
        const char* walkFlag;  // the animator flag set while walking; nullptr for none
    };
    explicit TurningWalker(Gait gait) : gait_(gait) {}

    template <class T>
    requires std::is_base_of_v<TurningWalker, T>
    static void DescribeWalkerFields(FieldList<T>& f) {
        DescribeCommonFields(f);
        f.Field("_moveSpeed", &TurningWalker::_moveSpeed)
            .Enum("_moveDirection", &TurningWalker::_moveDirection, EnemyBase::MoveNames())
            .Field("_isTurnNow", &TurningWalker::_isTurnNow);
    }
    template <class T>
    requires std::is_base_of_v<TurningWalker, T>
    static void DescribeAttackVolume(FieldList<T>& f) {
        f.Field("attackVolume", &TurningWalker::attackVolume);
    }

    // The first direction: RIGHT when the enemy is placed at a yaw of exactly 90°, else LEFT.
    MOVE DirectionFromPlacement() const;
    // The look ahead: a box cast from 1 above its feet, half extents 0.25 × its world scale, along
    // the world's backward axis taken in the enemy's own frame (the way it faces at a yaw of ±90°).
    std::optional<Vec3> LookAhead(float reach);
    // Starts a melee attack: stands, the volume harms, the trigger plays.
    void StandAndStrike(const char* trigger);
    virtual bool ProbesWalls() const { return true; }

private:
    void BeginTurn(MOVE wasGoing);

    Gait gait_;
    Tween _tween;  // the running turn
};

}  // namespace ew
