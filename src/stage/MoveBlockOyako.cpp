#include "stage/MoveBlockOyako.h"

#include "foundation/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"

namespace ew {

void MoveBlockOyako::DescribeFields(FieldList<MoveBlockOyako>& f) {
    f.Field("parent", &MoveBlockOyako::parent).Field("player", &MoveBlockOyako::player);
}

void MoveBlockOyako::Awake() {
    Transform* p = transform().parent();
    parent = p ? &p->gameObject() : nullptr;
}

void MoveBlockOyako::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.rigidbody ? &collision.rigidbody->gameObject() : collision.gameObject;
    if (!other || other->tag != Tag::PlayerBody) return;
    player = other;
    GameObject* carrier = parent.Get();
    Transform* to = carrier ? &carrier->transform() : nullptr;
    if (other->transform().parent() != to) other->transform().SetParent(to);
}

void MoveBlockOyako::OnDestroy() {
    // When the whole stage goes the walker goes with it; nothing to hand back.
    if (world().tearingDown()) return;
    GameObject* walker = world().FindWithTag(Tag::PlayerBody);
    Transform* root = transform().root();
    if (!walker || !root) return;
    // A block at the top of its hierarchy has no root to hand the walker to but the scene's.
    walker->transform().SetParent(root != &transform() ? root : nullptr);
}

}  // namespace ew
