/*
 * Keeps a duplicate-free list of animator handles and evaluates the live, enabled ones from a
 * copy, so Add and Remove may change the list while a pass runs.
 */
#include "platform/anim/AnimatorSystem.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/World.h"

namespace ew {

void AnimatorSystem::AfterSequences(World& world) {
    const float dt = world.time().deltaTime();
    pass_ = animators_;
    for (const Handle<Animator>& h : pass_)
        if (Animator* a = h.Get(); a && a->isActiveAndEnabled()) a->Evaluate(dt);
    pass_.clear();
    // Expired handles are skipped by the null check in the loop and dropped from the list here,
    // after the pass.
    std::erase_if(animators_, [](const Handle<Animator>& h) { return h.Expired(); });
}

void AnimatorSystem::OnComponentRemoved(Component& component) {
    if (auto* a = dynamic_cast<Animator*>(&component)) Remove(*a);
}

void AnimatorSystem::Add(Animator& animator) {
    if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end())
        animators_.emplace_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) {
    std::erase_if(animators_, [&animator](const Handle<Animator>& h) { return h.Get() == &animator; });
}

}  // namespace ew
