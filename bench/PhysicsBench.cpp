// A 200-body stage (dynamic boxes dropping onto a static floor and settling) stepped for 300 fixed
// steps, once through the engine's physics layer and once in raw Bullet with the same settings.
// The raw side does only the simulation: the layer's share is also the syncing of transforms and
// fields, the poses written back, and the contact reports (Enter/Stay to the components of both
// objects) it owes by contract. Load does not change instruction counts: compare the two under
// callgrind.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

constexpr int kBodies = 200;
constexpr int kSteps = 300;
constexpr float kDt = 1.0f / 60.0f;

ew::Vec3 Place(int i) {
    return {static_cast<float>(i % 10) * 1.5f - 7.0f, 0.5f + static_cast<float>(i % 3) * 0.4f + 0.1f,
            static_cast<float>(i / 10) * 1.5f - 15.0f};
}

void LayerStage(benchmark::State& state) {
    ew::ComponentRegistry registry;
    ew::RegisterPhysicsComponents(registry);
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<ew::World>(registry);
        world->AddSystem<ew::PhysicsWorld>(*world);
        ew::GameObject& floor = world->CreateGameObject("Floor");
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<ew::BoxCollider>().size = {40, 1, 40};
        for (int i = 0; i < kBodies; ++i) {
            ew::GameObject& box = world->CreateGameObject("Box");
            box.transform().SetPosition(Place(i));
            box.AddComponent<ew::BoxCollider>();
            box.AddComponent<ew::Rigidbody>();
        }
        world->Frame(kDt);  // builds the bodies
        state.ResumeTiming();
        for (int s = 0; s < kSteps; ++s) world->Frame(kDt);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["us_per_step"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kSteps,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(LayerStage)->Unit(benchmark::kMillisecond);

// The same settings as the layer: friction, sleeping thresholds, angular drag 0.05, gravity.
struct RawStage {
    RawStage()
        : dispatcher(&config),
          dynamics(&dispatcher, &broadphase, &solver, &config),
          floorShape({20, 0.5f, 20}),
          boxShape({0.5f, 0.5f, 0.5f}) {
        dynamics.setGravity({0, -9.81f, 0});
        floorShape.setMargin(0.04f);
        boxShape.setMargin(0.04f);
        btRigidBody::btRigidBodyConstructionInfo floorInfo(0, nullptr, &floorShape);
        floorInfo.m_friction = 0.6f;
        floorInfo.m_startWorldTransform.setOrigin({0, -0.5f, 0});
        bodies.push_back(std::make_unique<btRigidBody>(floorInfo));
        dynamics.addRigidBody(bodies.back().get());
        btVector3 inertia;
        boxShape.calculateLocalInertia(1, inertia);
        const double keep = 1.0 / (1.0 + kDt * 0.05);
        const auto angularDamping = static_cast<btScalar>(1.0 - std::pow(keep, 1.0 / kDt));
        for (int i = 0; i < kBodies; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &boxShape, inertia);
            info.m_friction = 0.6f;
            info.m_linearSleepingThreshold = 0.05f;
            info.m_angularSleepingThreshold = 0.05f;
            info.m_angularDamping = angularDamping;
            const ew::Vec3 p = Place(i);
            info.m_startWorldTransform.setOrigin({p.x, p.y, p.z});
            bodies.push_back(std::make_unique<btRigidBody>(info));
            dynamics.addRigidBody(bodies.back().get());
        }
    }
    ~RawStage() {
        for (auto& b : bodies) dynamics.removeRigidBody(b.get());
    }
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics;
    btBoxShape floorShape, boxShape;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
};

void RawBulletStage(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto stage = std::make_unique<RawStage>();
        stage->dynamics.stepSimulation(kDt, 0);
        state.ResumeTiming();
        for (int s = 0; s < kSteps; ++s) stage->dynamics.stepSimulation(kDt, 0);
        state.PauseTiming();
        stage.reset();
        state.ResumeTiming();
    }
    state.counters["us_per_step"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kSteps,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(RawBulletStage)->Unit(benchmark::kMillisecond);

}  // namespace
