/*
 * Sets the target to its own object before the base class enables, so the base starts with it in
 * place.
 */
#include "stage/RopeLink.h"

namespace ew {

void RopeLink::OnEnable() {
    target = &gameObject();
    RopeAttachment::OnEnable();
}

}  // namespace ew
