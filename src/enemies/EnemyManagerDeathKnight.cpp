/*
 * Counts down to the next swing and picks its animation trigger at random. The base's contact
 * handlers report a death through OnDied, which switches the capsule off; from then on FixedUpdate
 * stops at its first test, so the countdown stands still too.
 */
#include "enemies/EnemyManagerDeathKnight.h"

#include <iterator>

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/device/DeviceService.h"
#include "platform/physics/CapsuleCollider.h"

namespace ew {

void EnemyManagerDeathKnight::DescribeFields(FieldList<EnemyManagerDeathKnight>& f) {
    DescribeCommonFields(f);
    f.Field("attackSpan", &EnemyManagerDeathKnight::attackSpan)
        .Field("attackTimeLeft", &EnemyManagerDeathKnight::attackTimeLeft);
}

void EnemyManagerDeathKnight::Start() {
    EnemyKind::Start();
    attackTimeLeft = attackSpan;
}

void EnemyManagerDeathKnight::FixedUpdate() {
    if (_isDie) {
        SetTrigger("Die");
        return;
    }
    attackTimeLeft -= StepSeconds();
    if (!RunOut(attackTimeLeft)) return;
    Attack();
    attackTimeLeft = attackSpan;
}

void EnemyManagerDeathKnight::Attack() {
    auto* device = world().GetSystem<DeviceService>();
    const int count = static_cast<int>(std::size(kAttacks));
    // Without a device service the first attack in the list is used.
    const int pick = device ? device->device().Random().Range(0, count) : 0;
    SetTrigger(kAttacks[pick]);
}

void EnemyManagerDeathKnight::DiePostExecute() {
    if (auto* capsule = gameObject().GetComponent<CapsuleCollider>()) capsule->SetEnabled(false);
}

}  // namespace ew
