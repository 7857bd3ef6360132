#pragma once
// A World with a TweenManager, advanced in steps that are exact in binary so that times add up
// without rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/core/World.h"
#include "platform/tween/TweenManager.h"

namespace ew {

class TweenFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 0.25f;

    GameObject& Create(const std::string& name, Transform* parent = nullptr) {
        return world->CreateGameObject(name, parent);
    }
    void Run(float seconds) {
        for (long i = std::lround(seconds / kStep); i > 0; --i) world->Frame(kStep);
    }

    ComponentRegistry registry;
    std::unique_ptr<World> world = std::make_unique<World>(registry);
    TweenManager& tweens = world->AddSystem<TweenManager>();
};

}  // namespace ew
