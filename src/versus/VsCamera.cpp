/*
 * Picks one tagged walker as the target and copies its x and y to the camera, after which
 * LateUpdate keeps placing the camera at the weighted target position while that walker lives,
 * leaving z alone.
 */
#include "versus/VsCamera.h"

#include "foundation/Tags.h"
#include "foundation/VersusLink.h"
#include "platform/core/GameObject.h"
#include "platform/core/ServiceSlot.h"
#include "platform/core/World.h"

namespace ew {

void VsCamera::SetObject2ConstraintSource() {
    // 1.
    parents.clear();
    parent = Handle<GameObject>();
    for (GameObject* body : world().FindGameObjectsWithTag(Tag::PlayerBody)) {
        if (body->destroyPending()) continue;
        parents.emplace_back(body);
        // If several walkers pass the test, the last one found wins; with none, parent stays empty
        // and LateUpdate leaves the camera where it is.
        if (ServiceOf<VersusLink>(world()).IsMine(*body)) parent = body;
    }
    GameObject* target = parent.Get();
    if (!target) return;
    // 2.-3.
    camPos = transform().position();
    camPos.x = target->transform().position().x;
    camPos.y = target->transform().position().y;
    transform().SetPosition(camPos);
}

void VsCamera::LateUpdate() {
    GameObject* target = parent.Get();
    if (!target || target->destroyPending()) return;
    const Vec3 at = target->transform().position();
    camPos = transform().position();
    // A walker at x 10, y 5 puts the camera at x 3, y 4.
    camPos.x = at.x * weightX;
    camPos.y = at.y * weightY;
    transform().SetPosition(camPos);
}

}  // namespace ew
