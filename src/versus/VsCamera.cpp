#include "versus/VsCamera.h"

#include "foundation/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/net/NetworkView.h"

namespace ew {

void VsCamera::SetObject2ConstraintSource() {
    // 1.
    parents.clear();
    parent = Handle<GameObject>();
    for (GameObject* body : world().FindGameObjectsWithTag(Tag::PlayerBody)) {
        if (body->destroyPending()) continue;
        parents.emplace_back(body);
        const NetworkView* view = body->GetComponent<NetworkView>();
        if (view && view->viewId() != 0 && !view->isRoomObject() && view->IsMine()) parent = body;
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
    camPos.x = at.x * weightX;
    camPos.y = at.y * weightY;
    transform().SetPosition(camPos);
}

}  // namespace ew
