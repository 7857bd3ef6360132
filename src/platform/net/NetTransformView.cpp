/*
 * Turns an object's pose into seven stream fields and back. On a receiving member, SerializeView
 * either shows the pose at once or stores it in buffer_ under the sender's time stamp. Update
 * later samples that buffer at the playback time and discards what playback has passed.
 */
#include "platform/net/NetTransformView.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetworkView.h"

namespace ew {

namespace {

void ShowPose(Transform& t, const NetPose& pose) {
    t.SetPosition(pose.position);
    t.SetRotation(pose.rotation);
}

}  // namespace

void NetTransformView::DescribeFields(FieldList<NetTransformView>& f) {
    f.Field("interpolate", &NetTransformView::interpolate)
        .Field("interpolationDelay", &NetTransformView::interpolationDelay)
        .Field("extrapolationLimit", &NetTransformView::extrapolationLimit)
        .Field("teleportDistance", &NetTransformView::teleportDistance);
}

void NetTransformView::SerializeView(NetStream& stream) {
    Transform& t = transform();
    Vec3 p = t.position();
    Quat q = t.rotation();
    float fields[7] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
    // A reader leaves missing fields untouched, so a short stream keeps the current pose's values
    // for the rest.
    for (float& f : fields) stream.Serialize(f);
    if (stream.IsWriting()) return;
    // The Quat constructor takes w first while the stream carries it last. Dividing by the length
    // restores a unit rotation, and a zero length falls back to the current one.
    const float length = glm::length(Quat(fields[6], fields[3], fields[4], fields[5]));
    const NetPose pose{{fields[0], fields[1], fields[2]},
                       length > 0 ? Quat(fields[6], fields[3], fields[4], fields[5]) / length : q};
    if (!interpolate) {
        ShowPose(t, pose);
        return;
    }
    // Set again with each state, so a changed option applies from the next one.
    buffer_.SetOptions({.extrapolationLimit = extrapolationLimit, .teleportDistance = teleportDistance});
    buffer_.Add(stream.Time(), pose);
}

void NetTransformView::Update() {
    if (!interpolate || buffer_.empty()) return;
    const NetClient* net = world().GetSystem<NetClient>();
    const NetworkView* view = gameObject().GetComponent<NetworkView>();
    if (!net || (view && view->IsMine())) return;
    // Without an estimate of the network clock the stamps cannot be placed: show the newest state.
    const double at = net->HasTime() ? net->Time() - interpolationDelay : buffer_.LatestTime();
    if (const auto pose = buffer_.Sample(at)) ShowPose(transform(), *pose);
    buffer_.DropBefore(at);
}

}  // namespace ew
