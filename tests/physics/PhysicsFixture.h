/*
 * Provides the shared base for the physics tests: a fresh world with a physics system for every
 * test, helpers that build objects, and a component that logs contacts as text. Tests place
 * objects, call Step to advance time, then read transforms, query the physics system or inspect
 * the log. Component types are registered in the fixture's constructor, before a test body runs.
 */
#pragma once
// A World with the physics system, frames of 1/60 s (one fixed step each) and small builders.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace ew {

inline constexpr float kFrame = 1.0f / 60.0f;

// Names table-driven cases by their `name` member.
struct CaseNamer {
    // Works for any parameter type whose name converts to std::string, be it a string or a const
    // char*. GoogleTest needs these names to be unique within a suite.
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& p) const {
        return p.param.name;
    }
};
inline constexpr CaseNamer CaseName{};

// Records every contact call with the other object's name.
class ContactLog : public Component {
public:
    std::vector<std::string> events;
    // Not owned, and must outlive the log. Several logs can point at one vector, which then shows
    // the order of events across objects.
    std::vector<std::string>* shared = nullptr;  // also appended here, as "self:event"
    // Keeps the latest enter, while lastCollision is overwritten by stay and exit calls too.
    Collision enterCollision;
    Collision lastCollision;
    Collider* lastTrigger = nullptr;

    void OnCollisionEnter(const Collision& c) override {
        enterCollision = c;
        Add("CollisionEnter", c);
    }
    void OnCollisionStay(const Collision& c) override { Add("CollisionStay", c); }
    void OnCollisionExit(const Collision& c) override { Add("CollisionExit", c); }
    void OnTriggerEnter(Collider& c) override { Add("TriggerEnter", c); }
    void OnTriggerStay(Collider& c) override { Add("TriggerStay", c); }
    void OnTriggerExit(Collider& c) override { Add("TriggerExit", c); }

    int Count(const std::string& what) const {
        int n = 0;
        // Searching backwards from position 0 tests for a prefix. The added space makes the event
        // word match whole, so pass "CollisionEnter" without an object name.
        for (const auto& e : events) n += e.rfind(what + " ", 0) == 0;
        return n;
    }

private:
    void Add(const std::string& what, const Collision& c) {
        lastCollision = c;
        Push(what + " " + c.gameObject->name);
    }
    void Add(const std::string& what, Collider& c) {
        lastTrigger = &c;
        Push(what + " " + c.gameObject().name);
    }
    void Push(const std::string& e) {
        events.push_back(e);
        if (shared) shared->push_back(gameObject().name + ":" + e);
    }
};

class PhysicsFixture : public ::testing::Test {
protected:
    PhysicsFixture() { RegisterPhysicsComponents(registry); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Frame(kFrame);
    }
    // The size is the full edge length, not half. Without a Rigidbody on it or on a parent, the
    // box is static.
    GameObject& Box(const std::string& name, const Vec3& position, const Vec3& size = {1, 1, 1},
                    Transform* parent = nullptr) {
        GameObject& go = world->CreateGameObject(name, parent);
        go.transform().SetPosition(position);
        go.AddComponent<BoxCollider>().size = size;
        return go;
    }
    GameObject& Sphere(const std::string& name, const Vec3& position, float radius = 0.5f) {
        GameObject& go = world->CreateGameObject(name);
        go.transform().SetPosition(position);
        go.AddComponent<SphereCollider>().radius = radius;
        return go;
    }
    // A static floor whose top face is at y = 0.
    GameObject& Floor(const std::string& name = "Floor") { return Box(name, {0, -0.5f, 0}, {20, 1, 20}); }
    // Returns the new body so that a test can adjust gravity or constraints before the first Step.
    static Rigidbody& Body(GameObject& go, float mass = 1, bool kinematic = false) {
        Rigidbody& rb = go.AddComponent<Rigidbody>();
        rb.mass = mass;
        rb.isKinematic = kinematic;
        return rb;
    }

    // These three members must stay in this order: each initializer uses the one before it, and
    // destruction runs in reverse, so the world goes before the registry.
    ComponentRegistry registry;
    std::unique_ptr<World> world = std::make_unique<World>(registry);
    PhysicsWorld& physics = world->AddSystem<PhysicsWorld>(*world);
};

}  // namespace ew
