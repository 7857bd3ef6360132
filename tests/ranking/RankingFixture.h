#pragma once
// Devices of the game against one real record store on a loopback port: each a World as the app
// builds it, with its own data folder and installation key, and the game's online clients.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/GameSetup.h"
#include "app/OnlineClients.h"
#include "platform/cloud/CloudInstallation.h"
#include "platform/cloud/RecordStoreClient.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/device/FixedClock.h"
#include "platform/device/HeadlessDevice.h"
#include "ranking/ScoreRanking.h"
#include "support/TestStoreServer.h"

namespace ew::test {

class RankingFixture : public ::testing::Test {
protected:
    struct Device {
        std::unique_ptr<World> world;
        RecordStoreClient* store = nullptr;
        std::unique_ptr<ScoreRanking> ranking;
    };

    // A device on a data folder of its own; a reinstall is a new installation key on the same folder.
    Device& AddDevice(const std::string& folderName = "", std::shared_ptr<CloudInstallation> key = {}) {
        const auto folder = folders_.path() / (folderName.empty() ? "device" + std::to_string(devices_.size())
                                                                  : folderName);
        auto device = std::make_unique<HeadlessDevice>(ProductInfo{"Ember Co", "Walker", "1.0"}, folder);
        device->SetClock(std::make_unique<FixedClock>("2026-12-22T09:30:00Z", 20261222));
        GameSetupOptions setup;
        setup.device = std::move(device);
        auto d = std::make_unique<Device>();
        d->world = MakeGameWorld(registry_, std::move(setup)).world;
        d->world->SetLogSink([](const std::string&) {});
        AddOnlineClients(*d->world, OnlineOptions{server.url(), kDefaultRelayPort, 1000,
                                                 key ? std::move(key) : std::make_shared<CloudInstallation>(
                                                                            std::filesystem::path())});
        d->store = d->world->GetSystem<RecordStoreClient>();
        d->ranking = std::make_unique<ScoreRanking>(*d->store);
        devices_.push_back(std::move(d));
        return *devices_.back();
    }

    // Runs frames of the device until done() holds (a liveness bound, not a speed check).
    static bool RunUntil(Device& device, const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            device.world->Frame(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    static void Settle(Device& device) {
        ASSERT_TRUE(RunUntil(device, [&] { return device.store->Outstanding() == 0; })) << "calls did not complete";
    }

    ScoreRanking::SaveResult Save(Device& device, int cloak, const std::string& name, int score) {
        ScoreRanking::SaveResult result;
        device.ranking->Save(cloak, name, score, [&](const ScoreRanking::SaveResult& r) { result = r; });
        Settle(device);
        return result;
    }

    // Every record of the name as the store holds it.
    std::vector<CloudRecord> RecordsNamed(Device& device, const std::string& name) {
        CloudResult<std::vector<CloudRecord>> found;
        device.store->Find(ScoreRanking::CLASS_NAME,
                           CloudQuery().Where("playername", CloudOp::Equal, name),
                           [&](const CloudResult<std::vector<CloudRecord>>& r) { found = r; });
        Settle(device);
        EXPECT_TRUE(found.Ok());
        return found.value;
    }

    TestStoreServer server;
    ComponentRegistry registry_;

private:
    TestFolder folders_;
    std::vector<std::unique_ptr<Device>> devices_;
};

}  // namespace ew::test
