/*
 * Checks SaveData, the World system that puts one SaveDataBase behind the game's save calls.
 * SaveData::Of(world) hands out the world's single instance, which finds its folder through
 * DeviceService, opens the store on first use and writes again when the world is destroyed.
 * Operations pass through to the store unchanged, except that a failed Save() ends up in the
 * world's log instead of being thrown.
 */
#include <gtest/gtest.h>

#include "SaveTestSupport.h"
#include "foundation/SaveConst.h"
#include "foundation/SaveData.h"
#include "platform/core/World.h"
#include "platform/device/DeviceService.h"

namespace ew {
namespace {

// A World with the fixture's device, as the app builds it.
class SaveDataTest : public test::SaveFolder {
protected:
    // DeviceService is added before the world is handed out, because SaveData needs it as soon as
    // it is used.
    std::unique_ptr<World> MakeWorld() {
        auto world = std::make_unique<World>(registry_);
        auto device = std::make_unique<HeadlessDevice>(ProductInfo{"Ember Co", "Walker", "1.0"}, folder_);
        device->SetClock(std::make_unique<FixedClock>(test::kClockUtc, 20261222));
        world->AddSystem<DeviceService>(std::move(device));
        return world;
    }

    // The worlds are local to the tests and built on this registry; as a fixture member it
    // outlives them.
    ComponentRegistry registry_;
};

TEST_F(SaveDataTest, OfGivesTheWorldsOneStoreReadFromTheDeviceFolder) {
    WriteSaveJson(R"({"keys":["COIN"],"values":["40"]})");
    auto world = MakeWorld();
    SaveData& save = SaveData::Of(*world);
    EXPECT_EQ(&SaveData::Of(*world), &save);
    // The instance from Of() is the one registered in the world, so both ways of reaching it share
    // one map.
    EXPECT_EQ(world->GetSystem<SaveData>(), &save);
    EXPECT_EQ(save.GetInt(SaveConst::KEY_COIN, 0), 40);
    EXPECT_EQ(save.GetInt(SaveConst::KEY_LIFE, 5), 5);
}

TEST_F(SaveDataTest, ForwardsEveryOperationToTheStore) {
    auto world = MakeWorld();
    SaveData& save = SaveData::Of(*world);
    save.SetString(SaveConst::KEY_PNAME, "Ann");
    save.SetInt(SaveConst::KEY_COIN, 250);
    save.SetFloat(SaveConst::KEY_BGM_VOLUME, 0.5f);
    save.SetList(SaveConst::KEY_CHARACTER, std::vector<test::Character>{{1, "Ann", true}});
    save.SetClass("ONE", test::Character{2, "Bo", false});
    save.Remove("ONE");
    EXPECT_FALSE(save.ContainsKey("ONE"));
    EXPECT_EQ(save.Keys(), (std::vector<std::string>{"PNAME", "COIN", "BGM_VOLUME", "CHARACTER"}));
    EXPECT_EQ(save.GetString(SaveConst::KEY_PNAME, ""), "Ann");
    EXPECT_EQ(save.GetFloat(SaveConst::KEY_BGM_VOLUME, 10.0f), 0.5f);
    EXPECT_EQ(save.GetList(SaveConst::KEY_CHARACTER, std::vector<test::Character>{}).size(), 1u);
    // ONE was removed above, so the default record with number 7 comes back, not the stored 2.
    EXPECT_EQ(save.GetClass("ONE", test::Character{7, "", false})._charNo, 7);
    save.Save();
    EXPECT_EQ(SavedJson(),
              R"({"keys":["PNAME","COIN","BGM_VOLUME","CHARACTER"],"values":["Ann","250","0.5",)"
              R"("{\"target\":[{\"_charNo\":1,\"_charName\":\"Ann\",\"_unlockState\":true}]}"]})");
    save.Clear();
    EXPECT_TRUE(save.Keys().empty());
    // Bad keys are still refused with an exception here; only write failures are turned into log
    // lines.
    EXPECT_THROW(save.GetInt(nullptr, 0), std::invalid_argument);
    EXPECT_THROW(save.SetInt("", 0), std::invalid_argument);
}

TEST_F(SaveDataTest, WritesOnceMoreWhenTheWorldGoesAway) {
    auto world = MakeWorld();
    SaveData::Of(*world).SetInt(SaveConst::KEY_STAGE, 12);
    // Destroying the world destroys its systems, and that is what writes the file here.
    world.reset();
    EXPECT_EQ(SavedJson(), R"({"keys":["STAGE"],"values":["12"]})");
}

TEST_F(SaveDataTest, AStoreNeverUsedNeitherReadsNorWrites) {
    WriteSaveFile("not a save file");
    auto world = MakeWorld();
    // Adding the system does not open the store. If it did, this unreadable file would be moved
    // aside and the checks below would find another name in the folder.
    world->AddSystem<SaveData>(*world);
    world.reset();
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{test::kSaveFileName});
    EXPECT_EQ(ReadFile(SaveFile()), "not a save file");
}

TEST_F(SaveDataTest, TellsTheWorldLogAboutAnUnreadableFileAndAFailedSave) {
    WriteSaveFile("not a save file");
    auto world = MakeWorld();
    SaveData& save = SaveData::Of(*world);
    save.SetInt(SaveConst::KEY_COIN, 1);
    // Look at the log only after an operation has used the store, since that is when the file is
    // read.
    ASSERT_EQ(world->logLines().size(), 1u);
    EXPECT_NE(world->logLines()[0].find("kept as"), std::string::npos) << world->logLines()[0];
    save.Save();

    // A folder under the temporary file's name makes the next write fail.
    std::filesystem::create_directory(folder_ / (std::string(test::kSaveFileName) + ".tmp"));
    save.SetInt(SaveConst::KEY_COIN, 2);
    EXPECT_NO_THROW(save.Save());  // the game goes on, the map stays in memory
    ASSERT_EQ(world->logLines().size(), 2u);
    EXPECT_NE(world->logLines()[1].find("cannot write"), std::string::npos) << world->logLines()[1];
    EXPECT_EQ(save.GetInt(SaveConst::KEY_COIN, 0), 2);
    // The file keeps the last good save while memory has already moved on to 2.
    EXPECT_EQ(SavedJson(), R"({"keys":["COIN"],"values":["1"]})");
}

TEST_F(SaveDataTest, NeedsTheDeviceService) {
    World world(registry_);
    // The world has no DeviceService, so there is no folder to open; this is a setup mistake and
    // is thrown, not logged.
    EXPECT_THROW(SaveData::Of(world).GetInt(SaveConst::KEY_COIN, 0), std::logic_error);
}

}  // namespace
}  // namespace ew
