#pragma once
// A World with an AnimatorSystem and a walker object "Walker" holding a child "Body"; clips are
// built in code and controllers parsed from JSON text. Frames are 0.25 s unless a test says
// otherwise, so that playing times add up exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationEventTarget.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/core/World.h"

namespace ew::test {

// Writes down every animation event it gets; handles only the names it is given.
class EventRecorder : public Component, public AnimationEventTarget {
public:
    struct Call {
        std::string function;
        AnimationEventArg arg;
        double time;  // game time of the frame it came in
    };
    std::vector<std::string> handles;
    std::vector<Call> calls;

    bool OnAnimationEvent(const std::string& function, const AnimationEventArg& arg) override {
        for (const std::string& h : handles)
            if (h == function) {
                calls.push_back({function, arg, world().time().time()});
                return true;
            }
        return false;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const Call& c : calls) out.push_back(c.function);
        return out;
    }
};

inline AnimationChannel Channel(std::string path, AnimatedProperty property, std::vector<float> times,
                                std::vector<Vec4> values,
                                KeyInterpolation interpolation = KeyInterpolation::Linear) {
    AnimationChannel c;
    c.path = std::move(path);
    c.property = property;
    c.interpolation = interpolation;
    c.times = std::move(times);
    c.values = std::move(values);
    return c;
}

// A clip moving "Body" from `from` to `to` over its length.
inline AnimationClip MoveClip(std::string name, Vec3 from, Vec3 to, float length = 1, bool loop = true) {
    AnimationClip clip;
    clip.name = std::move(name);
    clip.length = length;
    clip.loop = loop;
    clip.channels.push_back(
        Channel("Body", AnimatedProperty::Translation, {0, length}, {Vec4(from, 0), Vec4(to, 0)}));
    return clip;
}

inline Quat YawQuat(float degrees) {
    return glm::angleAxis(glm::radians(degrees), Vec3(0, 1, 0));
}

inline float YawOf(const Quat& q) {
    const Vec3 f = q * kForward;
    return glm::degrees(std::atan2(f.x, f.z));
}

class AnimFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 0.25f;

    static std::shared_ptr<const AnimatorController> Controller(const std::string& json) {
        return std::make_shared<AnimatorController>(
            ParseAnimatorController(Json::parse(json), "test.animator.json"));
    }
    Animator& Make(const std::string& controllerJson, std::vector<AnimationClip> clips) {
        Animator& a = walker.AddComponent<Animator>();
        a.Setup(Controller(controllerJson), std::move(clips));
        return a;
    }
    void Run(float seconds, float step = kStep) {
        for (long i = std::lround(seconds / step); i > 0; --i) world->Frame(step);
    }
    Vec3 BodyPosition() const { return body.transform().localPosition(); }
    int LogCount(const std::string& line) const {
        int n = 0;
        for (const std::string& l : world->logLines()) n += l == line ? 1 : 0;
        return n;
    }

    ComponentRegistry registry;
    std::unique_ptr<World> world = std::make_unique<World>(registry);
    AnimatorSystem& system = world->AddSystem<AnimatorSystem>();
    GameObject& walker = world->CreateGameObject("Walker");
    GameObject& body = world->CreateGameObject("Body", &walker.transform());
};

}  // namespace ew::test
