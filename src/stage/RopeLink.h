#pragma once
// A rope's hold on the object this component sits on: a RopeAttachment whose target is always its
// own object. Placed on the held object rather than beside it, it goes with that object's own
// behaviours: a magnet's grab (MagnetReleased) removes it, and the rope lets the particle go.
#include "platform/rope/RopeAttachment.h"
#include "stage/MagnetGrab.h"

namespace ew {

class RopeLink : public RopeAttachment, public MagnetReleased {
public:
    static void DescribeFields(FieldList<RopeLink>& f) {
        f.Field("rope", static_cast<Handle<Rope> RopeLink::*>(&RopeAttachment::rope))
            .Field("particle", static_cast<InRange<RopeParticleLimits> RopeLink::*>(&RopeAttachment::particle));
    }

    void OnEnable() override;
};

}  // namespace ew
