#include "platform/rope/RopeAttachment.h"

namespace ew {

void RopeAttachment::OnEnable() {
    attachedTo_ = rope.Get();
    if (attachedTo_) attachedTo_->Attach(*this);
}

void RopeAttachment::OnDisable() {
    // A rope removed first has forgotten its pins already.
    if (Rope* r = rope.Get(); r && r == attachedTo_) r->Detach(*this);
    attachedTo_ = nullptr;
    holding_ = false;
}

}  // namespace ew
