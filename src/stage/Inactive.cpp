/*
 * Start launches a timed sequence that deactivates the object after `kDelay`.
 */
#include "stage/Inactive.h"

#include "platform/core/GameObject.h"

namespace ew {

void Inactive::Start() {
    StartSequence(Hide());
}

Task Inactive::Hide() {
    co_await Seconds(kDelay);
    gameObject().SetActive(false);
}

}  // namespace ew
