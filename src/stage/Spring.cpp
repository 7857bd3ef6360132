/*
 * A collision passes two tests, that there is a body to push and that it is high enough, before
 * the impulse and the sound.
 */
#include "stage/Spring.h"

#include "classic/PlayerManager.h"
#include "foundation/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "stage/RopeConst.h"
#include "stage/StageSound.h"

namespace ew {

void Spring::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject;
    Rigidbody* body = collision.rigidbody;
    if (!other || !body) return;
    // Local heights are compared, so the test assumes that both objects have parents with matching
    // frames. With the spring at y = 2, an object at 2 is launched and one at 1.5 is not.
    if (other->transform().localPosition().y - transform().localPosition().y < 0) return;
    if (other->tag == Tag::PlayerBody)
        if (auto* player = other->GetComponentInParent<PlayerManager>()) player->PlayLiftVoice();
    body->AddForce({0, intensity, 0}, ForceMode::Impulse);
    PlayStageSE(world(), RopeConst::SPRING_SE, RopeConst::SPRING_SE_VOLUME);
}

}  // namespace ew
