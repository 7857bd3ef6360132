// Ropes stepped through the engine's physics layer at the fixed step, headless: one rope of 100
// segments holding a box, and a room of ten ropes of 20 segments, each holding a box above a floor
// strewn with 20 more boxes, every rope drawn by its RopeLine each frame. "steps_per_s" is the
// fixed steps simulated per second of wall time (the game needs 60).
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderComponents.h"
#include "platform/rope/Rope.h"
#include "platform/rope/RopeAttachment.h"
#include "platform/rope/RopeComponents.h"
#include "platform/rope/RopeLine.h"

namespace {

constexpr int kSteps = 600;
constexpr float kDt = 1.0f / 60.0f;

struct Room {
    ew::ComponentRegistry registry;
    std::unique_ptr<ew::World> world;

    Room() {
        ew::RegisterPhysicsComponents(registry);
        ew::RegisterRenderComponents(registry);
        ew::RegisterRopeComponents(registry);
        world = std::make_unique<ew::World>(registry);
        world->AddSystem<ew::PhysicsWorld>(*world);
        ew::GameObject& floor = world->CreateGameObject("Floor");
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<ew::BoxCollider>().size = {40, 1, 10};
    }

    // A rope hanging from `top`, `segments` of 0.1, its lower end holding a box.
    void HangingRope(const ew::Vec3& top, int segments) {
        ew::GameObject& go = world->CreateGameObject("Rope");
        go.SetActive(false);
        go.transform().SetPosition(top);
        ew::Rope& rope = go.AddComponent<ew::Rope>();
        rope.segments.value = segments;
        rope.points.points = {{0, 0, 0}, {0.05f * static_cast<float>(segments), -0.08f * static_cast<float>(segments), 0}};
        go.AddComponent<ew::RopeLine>();
        go.SetActive(true);
        Pin(rope, 0, nullptr);
        ew::GameObject& box = world->CreateGameObject("Box");
        box.transform().SetPosition(rope.ParticlePosition(segments) - ew::Vec3(0, 0.3f, 0));
        box.AddComponent<ew::BoxCollider>().size = {0.5f, 0.5f, 0.5f};
        box.AddComponent<ew::Rigidbody>();
        Pin(rope, -1, &box);
    }

    void Pin(ew::Rope& rope, int particle, ew::GameObject* target) {
        ew::GameObject& go = world->CreateGameObject("Pin");
        go.SetActive(false);
        auto& pin = go.AddComponent<ew::RopeAttachment>();
        pin.rope = &rope;
        pin.particle.value = particle;
        pin.target = target;
        go.SetActive(true);
    }
};

void Run(benchmark::State& state, void (*build)(Room&)) {
    for (auto _ : state) {
        state.PauseTiming();
        auto room = std::make_unique<Room>();
        build(*room);
        room->world->Frame(kDt);  // builds the bodies
        state.ResumeTiming();
        for (int s = 0; s < kSteps; ++s) room->world->Frame(kDt);
        state.PauseTiming();
        room.reset();
        state.ResumeTiming();
    }
    state.counters["us_per_step"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kSteps,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    state.counters["steps_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kSteps, benchmark::Counter::kIsRate);
}

void OneRopeOfHundredSegments(benchmark::State& state) {
    Run(state, [](Room& room) { room.HangingRope({0, 9, 0}, 100); });
}
BENCHMARK(OneRopeOfHundredSegments)->Unit(benchmark::kMillisecond);

void RoomOfTenRopes(benchmark::State& state) {
    Run(state, [](Room& room) {
        for (int i = 0; i < 10; ++i) room.HangingRope({static_cast<float>(i) * 2 - 9, 4, 0}, 20);
        for (int i = 0; i < 20; ++i) {
            ew::GameObject& box = room.world->CreateGameObject("Crate");
            box.transform().SetPosition({static_cast<float>(i) - 9.5f, 0.5f, 2});
            box.AddComponent<ew::BoxCollider>();
            box.AddComponent<ew::Rigidbody>();
        }
    });
}
BENCHMARK(RoomOfTenRopes)->Unit(benchmark::kMillisecond);

}  // namespace
