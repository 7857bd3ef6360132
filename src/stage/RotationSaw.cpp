/*
 * Start remembers the blade's parent, so that OnDestroy can remove that object along with the
 * blade. A blade without a parent takes nothing with it.
 */
#include "stage/RotationSaw.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace ew {

void RotationSaw::DescribeFields(FieldList<RotationSaw>& f) {
    f.Field("parent", &RotationSaw::parent);
}

void RotationSaw::Start() {
    Transform* p = transform().parent();
    parent = p ? &p->gameObject() : nullptr;
}

void RotationSaw::OnDestroy() {
    // When the whole world is being torn down the carrier goes anyway, so no further removal is
    // asked for.
    if (world().tearingDown()) return;
    if (GameObject* carrier = parent.Get()) world().Destroy(*carrier);
}

}  // namespace ew
