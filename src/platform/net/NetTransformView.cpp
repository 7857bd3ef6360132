#include "platform/net/NetTransformView.h"

#include "platform/core/Transform.h"

namespace ew {

void NetTransformView::SerializeView(NetStream& stream) {
    Transform& t = transform();
    Vec3 p = t.position();
    Quat q = t.rotation();
    float fields[7] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
    for (float& f : fields) stream.Serialize(f);
    if (stream.IsWriting()) return;
    p = {fields[0], fields[1], fields[2]};
    q = Quat(fields[6], fields[3], fields[4], fields[5]);
    const float length = glm::length(q);
    t.SetPosition(p);
    if (length > 0) t.SetRotation(q / length);
}

}  // namespace ew
