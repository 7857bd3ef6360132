#pragma once
// A World as the app builds it (the game's world set-up) for the progression rules: a headless device on a
// clock the test can move, the analytics recorder and the save store in a fresh data folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "foundation/SaveData.h"
#include "foundation/SaveTestSupport.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/device/FixedClock.h"
#include "platform/device/HeadlessDevice.h"
#include "services/AnalyticsManager.h"

namespace ew::test {

class ProgressionFixture : public SaveFolder {
protected:
    void SetUp() override {
        SaveFolder::SetUp();
        world_ = MakeWorld();
    }
    void TearDown() override {
        world_.reset();
        SaveFolder::TearDown();
    }

    // A fresh world on the same folder: what a restart of the game sees.
    std::unique_ptr<World> MakeWorld() {
        auto device = std::make_unique<HeadlessDevice>(ProductInfo{"Ember Co", "Walker", "1.0"}, folder_);
        auto clock = std::make_unique<FixedClock>(kClockUtc, 20261222);
        clock_ = clock.get();
        device->SetClock(std::move(clock));
        GameSetupOptions setup;
        setup.device = std::move(device);
        auto world = MakeGameWorld(registry_, std::move(setup)).world;
        return world;
    }
    void Restart() {
        world_.reset();
        world_ = MakeWorld();
    }

    SaveData& Save() { return SaveData::Of(*world_); }
    std::vector<std::string> Events() const { return world_->GetSystem<AnalyticsManager>()->Sent(); }
    // The store as the file holds it, read by a second store object.
    std::unique_ptr<SaveDataBase> OnDisk() { return Open(); }

    ComponentRegistry registry_;
    std::unique_ptr<World> world_;
    FixedClock* clock_ = nullptr;
};

}  // namespace ew::test
