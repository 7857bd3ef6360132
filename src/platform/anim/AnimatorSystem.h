#pragma once
// Evaluates every enabled Animator once per frame, in the order they were enabled, after Update
// and the timed sequences (frame step 3, AfterSequences) with the frame's scaled time. Animators
// enabled during that pass start with the next frame. Add it to the World before the first
// Animator is enabled:  world.AddSystem<AnimatorSystem>();
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Object.h"

namespace ew {

class Animator;

class AnimatorSystem : public EngineSystem {
public:
    void AfterSequences(World& world) override;
    void OnComponentRemoved(Component& component) override;

    void Add(Animator& animator);
    void Remove(Animator& animator);
    std::size_t size() const { return animators_.size(); }

private:
    std::vector<Handle<Animator>> animators_;
    std::vector<Handle<Animator>> pass_;  // the animators of the running pass
};

}  // namespace ew
