/*
 * Looks up a service by its interface type and checks who answers: the interface's own default, or
 * the provider last handed to the world. A slot has to be added before anything can be provided,
 * while a lookup works even without one. A provider leaves either by being replaced with nullptr
 * or, if it is a component, by being destroyed.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/core/ServiceSlot.h"
#include "platform/core/World.h"

namespace ew::test {
namespace {

// An interface as a lower layer owns it: the default answers "nothing here".
class Greeter {
public:
    virtual ~Greeter() = default;
    virtual std::string Greet() const { return "none"; }
};

class SystemGreeter : public Greeter {
public:
    std::string Greet() const override { return "system"; }
};

// A provider that lives on an object of the scene.
class ComponentGreeter : public Component, public Greeter {
public:
    std::string Greet() const override { return "component"; }
};

class ServiceSlotTest : public ::testing::Test {
protected:
    // Declared before world, which is constructed from it, and therefore destroyed after it.
    ComponentRegistry registry;
    World world{registry};
};

TEST_F(ServiceSlotTest, TheDefaultAnswersUntilSomethingIsProvidedAndAgainOnceItIsWithdrawn) {
    EXPECT_EQ(ServiceOf<Greeter>(world).Greet(), "none");  // not even a slot yet
    AddServiceSlot<Greeter>(world);
    EXPECT_EQ(ServiceOf<Greeter>(world).Greet(), "none");
    // The fixture's world outlives this local, so it is withdrawn with nullptr before the test
    // returns.
    SystemGreeter provider;
    ProvideService<Greeter>(world, &provider);
    EXPECT_EQ(ServiceOf<Greeter>(world).Greet(), "system");
    ProvideService<Greeter>(world, nullptr);
    EXPECT_EQ(ServiceOf<Greeter>(world).Greet(), "none");
}

TEST_F(ServiceSlotTest, AComponentProviderIsForgottenWhenItsObjectGoes) {
    AddServiceSlot<Greeter>(world);
    GameObject& holder = world.CreateGameObject("Holder");
    GameObject& bystander = world.CreateGameObject("Bystander");
    bystander.AddComponent<ComponentGreeter>();
    ProvideService<Greeter>(world, &holder.AddComponent<ComponentGreeter>());
    // Same component type but not the one provided, so the slot must compare the instance, not the
    // type.
    world.Destroy(bystander);
    world.Frame(1.0f / 60);
    EXPECT_EQ(ServiceOf<Greeter>(world).Greet(), "component");  // another provider's removal
    world.Destroy(holder);
    world.Frame(1.0f / 60);
    EXPECT_EQ(ServiceOf<Greeter>(world).Greet(), "none");
}

TEST_F(ServiceSlotTest, ProvidingNeedsTheSlotFromTheSetUpAndTheSlotIsAddedOnce) {
    SystemGreeter provider;
    EXPECT_THROW(ProvideService<Greeter>(world, &provider), std::logic_error);
    auto& slot = AddServiceSlot<Greeter>(world);
    EXPECT_EQ(&AddServiceSlot<Greeter>(world), &slot);
}

}  // namespace
}  // namespace ew::test
