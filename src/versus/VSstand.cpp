/*
 * Records who stands on the stand and streams it. Nothing here clears a flag when a walker steps
 * off.
 */
#include "versus/VSstand.h"

#include "foundation/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/net/NetClient.h"
#include "platform/physics/PhysicsTypes.h"

namespace ew {

void VSstand::OnCollisionStay(const Collision& collision) {
    if (!collision.gameObject || collision.gameObject->tag != Tag::PlayerBody) return;
    const NetClient* net = world().GetSystem<NetClient>();
    if (net && net->IsMasterClient())
        player1Entry = true;
    else
        player2Entry = true;
}

void VSstand::SerializeView(NetStream& stream) {
    // Sending and receiving share these calls, so both devices must run them in the same order.
    stream.Serialize(player1Entry);
    stream.Serialize(player2Entry);
}

}  // namespace ew
