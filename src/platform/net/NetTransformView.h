#pragma once
// Streams its object's position and rotation from the owner; the other members move their copy
// there. Scene data: "NetTransformView" beside a NetworkView.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/net/NetStream.h"

namespace ew {

class NetTransformView : public Component, public NetStreamHook {
public:
    static void DescribeFields(FieldList<NetTransformView>&) {}
    void SerializeView(NetStream& stream) override;
};

}  // namespace ew
