// One frame of 500 animators, each posing 20 nodes (translation and rotation, 5 keys each);
// with toggling, half of them cross-fade at any time.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/core/World.h"

namespace ew {
namespace {

// Measures a frame of animators that share one two-state controller and one pair of clips, with
// every animator posing its own child nodes. Clip channels name the nodes they move, so the names
// made for the channels and those given to the children must stay the same. The benchmark runs
// once with the parameter left alone and once with half of the animators switched back and forth.
constexpr int kNodes = 20;

// The phase shifts both the x position and the angle, so two clips with different phases give a
// cross-fade different poses to mix.
AnimationClip MakeClip(const std::string& name, float phase) {
    AnimationClip clip;
    clip.name = name;
    clip.length = 1;
    clip.loop = true;
    for (int n = 0; n < kNodes; ++n) {
        AnimationChannel move{
            "Bone" + std::to_string(n), AnimatedProperty::Translation, KeyInterpolation::Linear, {}, {}};
        AnimationChannel turn{
            "Bone" + std::to_string(n), AnimatedProperty::Rotation, KeyInterpolation::Linear, {}, {}};
        // Keys fall at 0, 0.25, 0.5, 0.75 and 1, the last one exactly at the clip's length. With
        // phase 1, x runs from 1 to 2 and the angle from 1 to 4 radians.
        for (int k = 0; k < 5; ++k) {
            const float t = static_cast<float>(k) * 0.25f;
            move.times.push_back(t);
            move.values.emplace_back(t + phase, static_cast<float>(n), 0, 0);
            turn.times.push_back(t);
            turn.values.push_back(AnimationClip::FromQuat(glm::angleAxis(t * 3 + phase, Vec3(0, 1, 0))));
        }
        clip.channels.push_back(std::move(move));
        clip.channels.push_back(std::move(turn));
    }
    clip.events.push_back({0.5f, "Step", {}});
    return clip;
}

void BM_AnimatorFrame(benchmark::State& state) {
    const bool toggling = state.range(0) != 0;
    ComponentRegistry registry;
    World world(registry);
    world.AddSystem<AnimatorSystem>();
    // Log lines are dropped so that printing them does not add to the measured time.
    world.SetLogSink([](const std::string&) {});
    auto controller = std::make_shared<AnimatorController>(ParseAnimatorController(Json::parse(R"({
      "parameters": [{"name": "Walk", "type": "bool"}],
      "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Walk", "clip": "Walk"}],
      "transitions": [
        {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walk", "mode": "true"}], "duration": 0.2},
        {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Walk", "mode": "false"}], "duration": 0.2}]})"),
                                                                                   "bench"));
    auto clips = std::make_shared<AnimationClipSet>();
    clips->clips = {MakeClip("Idle", 0), MakeClip("Walk", 1)};
    std::vector<Animator*> animators;
    for (int i = 0; i < 500; ++i) {
        GameObject& o = world.CreateGameObject("Walker" + std::to_string(i));
        for (int n = 0; n < kNodes; ++n) world.CreateGameObject("Bone" + std::to_string(n), &o.transform());
        Animator& a = o.AddComponent<Animator>();
        a.Setup(controller, {clips});
        animators.push_back(&a);
    }
    long frame = 0;
    for (auto _ : state) {
        // Twelve frames of 1/60 s are the 0.2 s of a transition, so a new fade is asked for about
        // when the last one ends. Frame 0 sets Walk to true, frame 12 to false, frame 24 to true
        // again; the step of two picks 250 of the 500 animators.
        if (toggling && frame % 12 == 0)
            for (std::size_t i = 0; i < animators.size(); i += 2)
                animators[i]->SetBool("Walk", (frame / 12) % 2 == 0);
        world.Frame(1.0f / 60.0f);
        ++frame;
    }
    // An item is one animator advanced by one frame, so each iteration counts 500.
    state.SetItemsProcessed(state.iterations() * static_cast<long>(animators.size()));
}
BENCHMARK(BM_AnimatorFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ew
