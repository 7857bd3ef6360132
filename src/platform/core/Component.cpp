/*
 * Carries out a component's own requests against the World it lives in: switching itself on or off
 * and running timed sequences. Everything goes through gameObject_, which starts out null, so a
 * component must be attached to an object first.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace ew {

Transform& Component::transform() const { return gameObject_->transform(); }

World& Component::world() const { return gameObject_->world(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive object, or one still being built, only the flag changes and no hook runs from
    // here.
    if (!gameObject_->activeInHierarchy() || gameObject_->building_) return;
    if (enabled) {
        gameObject_->world().ActivateComponent(*this);
    } else if (enabledCalled_) {
        World::BusyScope busy(world());
        // Cleared before the hook, so code called from OnDisable already finds this OnEnable
        // matched.
        enabledCalled_ = false;
        OnDisable();
    }
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

void Component::StartSequence(Task task) {
    // As with a component's updates, an inactive object runs no sequences.
    if (!gameObject_->activeInHierarchy()) {
        world().Log("cannot start a sequence on inactive object '" + gameObject_->Path() + "'");
        return;
    }
    World::BusyScope busy(world());  // the sequence runs up to its first wait now
    world().sequences().Start(*this, std::move(task));
}

void Component::StopAllSequences() { world().sequences().StopOwnedBy(*this); }

}  // namespace ew
