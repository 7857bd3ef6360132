#pragma once
// The death knight: stands where it is placed (no body handling, no ground probe) and every
// attackSpan seconds (the first after attackSpan) swings one of its four attacks, chosen at random
// with the device's seeded random source. A trap kills it by contact or volume: its capsule goes
// (DiePostExecute) and from then on it plays "Die" and attacks no more. It leaves no ragdoll.
#include "enemies/EnemyKind.h"
#include "stage/StageFields.h"

namespace ew {

class EnemyManagerDeathKnight : public EnemyKind {
public:
    StageSeconds attackSpan{2};  // stage data
    float attackTimeLeft = 0;    // until the next attack

    static void DescribeFields(FieldList<EnemyManagerDeathKnight>& f);

    void Attack();
    void DiePostExecute();

    void Start() override;
    void FixedUpdate() override;

    static constexpr const char* kAttacks[] = {"Jump Attack", "Slash Attack 01", "Slash Attack 02",
                                               "Double Attack"};

protected:
    void OnDied() override { DiePostExecute(); }
};

}  // namespace ew
