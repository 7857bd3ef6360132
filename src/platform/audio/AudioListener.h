#pragma once
// Marks where the world is heard from. The mix is not spatial, so a listener changes nothing of
// what sounds, and a world without one is heard all the same; the mixer reports a second active
// listener, as there should be exactly one.
#include "platform/core/Component.h"

namespace ew {

class AudioListener : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool counted_ = false;
};

}  // namespace ew
