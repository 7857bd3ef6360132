#pragma once
// The plant monster: creeps at 2 (first to the left) and turns at walls; it never looks for the
// walker but breathes every 5 s while on the ground (first 5 s after landing): in that step it
// does not walk; it holds still for 2 s while attackEffect plays and the effect's capsule volume
// harms. Only a body tagged "Trap" colliding with it kills it (a trap's volume does not); it then
// plays "Die" where it stands and does nothing more.
#include "enemies/TurningWalker.h"
#include "platform/render/ParticleSystem.h"

namespace ew {

class EnemyManagerPlantMonster : public TurningWalker {
public:
    float timeleft = kBreathSpan;  // until the next breath, counted while grounded
    bool _canAttack = true;        // not breathing
    // Stage data: the breath, a particle emitter whose capsule volume harms while it plays.
    Handle<ParticleSystem> attackEffect;

    EnemyManagerPlantMonster() : TurningWalker({kWallProbe, "Walk Forward"}) { _moveSpeed = 2; }
    static void DescribeFields(FieldList<EnemyManagerPlantMonster>& f);

    Task Attack();

    void FixedUpdate() override;

    static constexpr float kWallProbe = 1.5f;
    static constexpr float kBreathSpan = 5;
    static constexpr double kBreathSeconds = 2;

protected:
    bool DiesBy(std::string_view tag, ContactKind kind) const override;
    void OnDied() override;

private:
    void Breathe(bool on);
};

}  // namespace ew
