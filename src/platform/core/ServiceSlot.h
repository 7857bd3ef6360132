#pragma once
// A seam between layers: a lower layer owns an interface I whose virtual calls do nothing by
// default, calls it through ServiceOf<I>(world), and a higher layer provides the implementation.
// The World holds one ServiceSlot<I> system per interface; the set-up adds the slots, because a
// system cannot be added while the frame loop walks the systems.
//
// A provider is not owned by the slot: it is a world system or a component that outlives its
// registration. A component provider is forgotten when it is removed; any other provider is
// withdrawn with Provide(nullptr). While nothing is provided, ServiceOf returns a do-nothing I.
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "platform/core/EngineSystem.h"
#include "platform/core/World.h"

namespace ew {

template <class I>
class ServiceSlot final : public EngineSystem {
public:
    void Provide(I* provider) { provider_ = provider; }
    I& Get() { return provider_ ? *provider_ : none_; }
    bool Provided() const { return provider_ != nullptr; }

    void OnComponentRemoved(Component& component) override {
        if (provider_ && dynamic_cast<I*>(&component) == provider_) provider_ = nullptr;
    }

private:
    I none_;
    I* provider_ = nullptr;
};

// The provider registered for I, else a do-nothing I.
template <class I>
I& ServiceOf(const World& world) {
    if (auto* slot = world.GetSystem<ServiceSlot<I>>()) return slot->Get();
    // Stateless: every call of the default does nothing, so one instance serves every world.
    static I none;
    return none;
}

// Adds the slot for I (once); for the set-up, outside the frame loop.
template <class I>
ServiceSlot<I>& AddServiceSlot(World& world) {
    if (auto* slot = world.GetSystem<ServiceSlot<I>>()) return *slot;
    return world.AddSystem<ServiceSlot<I>>();
}

// Makes provider the implementation of I in this world (nullptr: back to the default).
template <class I>
void ProvideService(World& world, I* provider) {
    auto* slot = world.GetSystem<ServiceSlot<I>>();
    if (!slot)
        throw std::logic_error(std::string("no service slot for ") + typeid(I).name() + " in this world");
    slot->Provide(provider);
}

}  // namespace ew
