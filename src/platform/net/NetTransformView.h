#pragma once
// Streams its object's position and rotation from the owner; the other members show their copy
// where the owner's object was interpolationDelay seconds ago on the network clock, blended
// between the received states (NetInterpolationBuffer: extrapolated briefly when updates stop,
// snapped across a teleport). The delay is two send intervals at the default stream rate of 10 per
// second, so one late or lost update still leaves a state on either side. With "interpolate" off
// the copy jumps to each state as it arrives. Scene data: "NetTransformView" beside a NetworkView.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/net/NetInterpolation.h"
#include "platform/net/NetStream.h"

namespace ew {

class NetTransformView : public Component, public NetStreamHook {
public:
    bool interpolate = true;
    float interpolationDelay = 0.2f;   // seconds behind the sender's clock
    float extrapolationLimit = 0.25f;  // seconds past the newest state
    float teleportDistance = 5;        // a jump further than this between two states is not blended

    static void DescribeFields(FieldList<NetTransformView>& f);

    void SerializeView(NetStream& stream) override;
    void Update() override;

private:
    NetInterpolationBuffer buffer_;
};

}  // namespace ew
