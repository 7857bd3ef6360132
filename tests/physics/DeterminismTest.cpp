/*
 * Builds the same pile of 40 bodies in two separate worlds, advances both by the same frames and
 * compares the resulting poses bit for bit. The pile's constructor uses nothing but the loop
 * index, so both worlds start out equal, and its state is flattened into floats for the
 * comparison.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace ew {
namespace {

// A pile of tumbling boxes and balls on a floor.
struct Pile {
    explicit Pile(const ComponentRegistry& registry) : world(registry) {
        world.AddSystem<PhysicsWorld>(world);
        GameObject& floor = world.CreateGameObject("Floor");
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().size = {30, 1, 30};
        for (int i = 0; i < 40; ++i) {
            GameObject& go = world.CreateGameObject("Piece");
            // The remainders spread the pieces over a loose grid while height grows by 0.6 each
            // time. Piece 5 starts at x = -0.3, y = 4.0, z = 0.5.
            go.transform().SetPosition({(i % 4) * 0.7f - 1.0f, 1.0f + i * 0.6f, (i % 3) * 0.5f - 0.5f});
            go.transform().SetEulerAngles({i * 13.0f, i * 7.0f, i * 3.0f});
            if (i % 2) {
                go.AddComponent<SphereCollider>().radius = 0.35f;
            } else {
                go.AddComponent<BoxCollider>().size = {0.6f, 0.4f, 0.8f};
            }
            Rigidbody& rb = go.AddComponent<Rigidbody>();
            rb.mass = 1.0f + (i % 5);
            // Sideways speeds cycle through -1, 0 and 1, so pieces run into each other.
            rb.SetVelocity({(i % 3) - 1.0f, 0, 0});
            pieces.push_back(&go);
        }
    }
    // Gives seven floats per piece in creation order, 280 in all, so equal indexes in two piles
    // mean the same value.
    std::vector<float> State() const {
        std::vector<float> out;
        for (const GameObject* go : pieces) {
            const Vec3 p = go->transform().position();
            const Quat q = go->transform().rotation();
            out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
        }
        return out;
    }
    World world;
    std::vector<GameObject*> pieces;
};

TEST(DeterminismTest, TwoWorldsGiveTheSameBitsAfter300Steps) {
    ComponentRegistry registry;
    RegisterPhysicsComponents(registry);
    auto a = std::make_unique<Pile>(registry);
    auto b = std::make_unique<Pile>(registry);
    // Kept to show that the pile moved; two frozen worlds would also match.
    const std::vector<float> start = a->State();
    for (int i = 0; i < 300; ++i) {
        a->world.Frame(1.0f / 60.0f);
        b->world.Frame(1.0f / 60.0f);
    }
    const std::vector<float> sa = a->State(), sb = b->State();
    // Must hold before memcmp, which reads the same number of bytes from both buffers.
    ASSERT_EQ(sa.size(), sb.size());
    // Stricter than comparing floats: 0.0 and -0.0 are equal as numbers but differ in their bits.
    EXPECT_EQ(std::memcmp(sa.data(), sb.data(), sa.size() * sizeof(float)), 0);
    EXPECT_NE(sa, start) << "the pile moved";
}

}  // namespace
}  // namespace ew
