/*
 * Runs the start-up loader in a small test world and checks what it leaves for the game: stage,
 * walker with voices, pictures, backdrop rooms, floor and sky. The usual path is MakeWorld, then
 * writes to the save, then Launch, which plays the "Load" scene until "Classic" is open; the save
 * must be filled before the launch because the launch reads it. Later loads go through Run, and
 * their results are checked straight after it. Voices and pictures arrive some frames behind the
 * launch, so those checks step the world with Frames first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "LoaderFixture.h"
#include "foundation/SaveConst.h"
#include "foundation/SceneData.h"
#include "platform/render/MeshRenderer.h"
#include "progression/CharacterCatalog.h"
#include "progression/CharacterConst.h"
#include "progression/ModeConst.h"

namespace ew {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using LoaderTest = test::LoaderFixture;

// An empty handle becomes "" instead of being left out, so each key keeps its index. That is how a
// list such as "", "Picture/M1", "Picture/M2" shows which slot is unfilled.
std::vector<std::string> KeysOf(const std::vector<AssetHandle<Image>>& images) {
    std::vector<std::string> keys;
    for (const auto& image : images) keys.push_back(image ? image.key() : "");
    return keys;
}

// A dead or empty handle gives "" and still takes a place, so it shows up in the comparison as a
// wrong name rather than being dereferenced.
std::vector<std::string> NamesOf(const std::vector<Handle<GameObject>>& objects) {
    std::vector<std::string> names;
    for (const auto& object : objects) names.push_back(object ? object->name : "");
    return names;
}

// --- launch -------------------------------------------------------------------------------------

TEST_F(LoaderTest, FirstLaunchPlaysTheTutorialAndSeedsTheCatalogues) {
    Launch();

    Load& load = Loader();
    EXPECT_EQ(load.tutorial, Load::Tutorial::NotClear);
    EXPECT_EQ(load.stageNo, 0);
    EXPECT_EQ(load.stage.key(), "Stage/Tutorial");
    EXPECT_EQ(load.latestStage.key(), "Stage/Tutorial");
    EXPECT_EQ(load.playerChara.key(), "Character/Ann");
    EXPECT_EQ(SceneData::Instance().referer, "Load");
    EXPECT_EQ(world_->time().targetFrameRate(), 60);

    // The fallback is an empty list, so a launch that never wrote the key fails on the size.
    const auto characters = Save().GetList(SaveConst::KEY_CHARACTER, std::vector<CloakCharacter>{});
    ASSERT_EQ(characters.size(), CharacterConst::_CharaName.size());
    for (std::size_t i = 0; i < characters.size(); ++i)
        EXPECT_EQ(characters[i]._unlockState, i == 0) << "character " << i;
    const auto modes = Save().GetList(SaveConst::KEY_MODE, std::vector<Mode>{});
    ASSERT_EQ(modes.size(), ModeConst::_ModeName.size());
    for (std::size_t i = 0; i < modes.size(); ++i) EXPECT_EQ(modes[i]._unlockState, i == 0) << "mode " << i;
    // The fallbacks here and below differ from the expected values. A key that was never written
    // reads as -1 or 0 and fails, instead of passing for walker 0.
    EXPECT_EQ(Save().GetInt(SaveConst::KEY_CLOAK, -1), 0);
    EXPECT_EQ(Save().GetInt(SaveConst::KEY_FIRST_CLASSIC, 0), 1);

    // The loader and its rooms outlive the start-up scene.
    EXPECT_NE(world_->Find("ClassicMarker"), nullptr);
    EXPECT_NE(world_->Find("Loader", true), nullptr);
    EXPECT_EQ(Rooms().size(), static_cast<std::size_t>(test::kRoomCount));
    EXPECT_THAT(world_->logLines(), IsEmpty());
}

// Steps the frames by hand rather than through Launch, because the values in between are what is
// being tested.
TEST_F(LoaderTest, ClassicOpensOnlyOnceTheThreeLaunchLoadsAreDoneWhileTheBarFollowsThem) {
    MakeWorld();
    world_->LoadSceneNow("Load");
    std::vector<float> bar;
    // The probe writes into this local vector through a pointer. It is hooked up before the first
    // frame so that the bar's empty state is recorded too.
    world_->Find("Bar")->GetComponent<test::BarProbe>()->seen = &bar;
    std::vector<int> countsWhileLoading;
    // The limit of 30 frames turns a launch that never finishes into a failed assertion instead of
    // an endless loop. The count is read before each frame, so the first entry shows the state
    // before any frame has run.
    for (int i = 0; i < 30 && world_->activeSceneName() == "Load"; ++i) {
        countsWhileLoading.push_back(Loader().InitCount());
        Frame();
    }
    ASSERT_EQ(world_->activeSceneName(), "Classic");
    EXPECT_EQ(Loader().InitCount(), Load::kLaunchLoadCount);
    // Each launch load takes a frame of the catalogue, so the first frames see none done.
    ASSERT_FALSE(countsWhileLoading.empty());
    EXPECT_EQ(countsWhileLoading.front(), 0);
    // Calling front() or back() on an empty vector is undefined, hence an assertion that ends the
    // test here.
    ASSERT_FALSE(bar.empty());
    EXPECT_FLOAT_EQ(bar.front(), 0.0f);
    EXPECT_FLOAT_EQ(bar.back(), 1.0f) << "the bar is full in the frame that opens Classic";
    // Equal neighbours count as sorted: the bar may stand still between loads but not fall back.
    // 0, 0.33, 0.33, 1 would pass, 0.67, 0.33 would not.
    EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end()));
    EXPECT_TRUE(Loader().stage && Loader().playerChara);
    EXPECT_FALSE(Loader().stageBases.empty());
}

struct LaterLaunch {
    int reachStage;
    int savedStage;
    int expectedStageNo;
    // Lets a failing case print as "reach 23, stage 0" instead of raw bytes.
    friend std::ostream& operator<<(std::ostream& out, const LaterLaunch& c) {
        return out << "reach " << c.reachStage << ", stage " << c.savedStage;
    }
};

// The fixture already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class LaterLaunchTest : public test::LoaderFixture, public ::testing::WithParamInterface<LaterLaunch> {};

TEST_P(LaterLaunchTest, StartsAtTheFurthestStageWithTheChosenWalkerAndItsVoices) {
    MakeWorld();
    auto stored = CharacterCatalog::Characters();
    // A stored list of 30 entries, whose size is compared with the full name table at the end of
    // the test.
    stored.resize(30);
    Save().SetInt(SaveConst::KEY_FIRST_CLASSIC, 1);
    Save().SetList(SaveConst::KEY_CHARACTER, stored);
    Save().SetInt(SaveConst::KEY_TUTORIAL_CLASSIC, 1);
    Save().SetInt(SaveConst::KEY_REACH_STAGE, GetParam().reachStage);
    Save().SetInt(SaveConst::KEY_STAGE, GetParam().savedStage);
    Save().SetInt(SaveConst::KEY_CLOAK, 1);
    Launch();

    Load& load = Loader();
    EXPECT_EQ(load.tutorial, Load::Tutorial::Clear);
    EXPECT_EQ(load.stageNo, GetParam().expectedStageNo);
    EXPECT_EQ(load.stage.key(), StageKey(GetParam().expectedStageNo));
    EXPECT_EQ(load.latestStage, load.stage);
    EXPECT_EQ(load.playerChara.key(), "Character/Bob");
    // Bob's walker names the set F_02, whose only clip here is clear_1.
    EXPECT_FLOAT_EQ(load.PlayerVoiceVolume(), 0.7f);
    Frames(2);
    std::vector<std::string> voices;
    for (const auto& [name, clip] : load.PlayerVoiceClips()) voices.push_back(name);
    EXPECT_THAT(voices, ElementsAre("clear_1"));
    // The catalogue of an older version grows to the current one.
    EXPECT_EQ(Save().GetList(SaveConst::KEY_CHARACTER, std::vector<CloakCharacter>{}).size(),
              CharacterConst::_CharaName.size());
}

// Below 100 the reached stage decides and the saved one is ignored: reach 0 with stage 7 saved
// starts at 0. The stages here end at 99, so a reach of 100 names no stage and the saved 42 is
// taken.
INSTANTIATE_TEST_SUITE_P(Progress, LaterLaunchTest,
                         ::testing::Values(LaterLaunch{23, 0, 23}, LaterLaunch{0, 7, 0},
                                           LaterLaunch{99, 3, 99},
                                           // All stages cleared: the stage saved last.
                                           LaterLaunch{100, 42, 42}));

TEST_F(LoaderTest, UnlockPicturesArriveAfterTheLaunchOneAfterTheOtherAndModeZeroStaysEmpty) {
    Launch();
    Load& load = Loader();
    // The login bonus cells are there when "Classic" opens, as a list set in the scene would be.
    EXPECT_THAT(KeysOf(load.bonusImgs), ElementsAre("Picture/C0", "Picture/C1"));
    // The list already has its full length while its last slot is still empty, so code that reads
    // it early has to check each handle, not just the size.
    EXPECT_EQ(load.rareBackImgs.size(), 5u);
    EXPECT_FALSE(load.rareBackImgs.back()) << "the last background is still loading";

    Frames(6);
    EXPECT_THAT(KeysOf(load.rareBackImgs),
                ElementsAre("Picture/B0", "Picture/B1", "Picture/B2", "Picture/B3", "Picture/B4"));
    EXPECT_THAT(KeysOf(load.realityImgs),
                ElementsAre("Picture/R0", "Picture/R1", "Picture/R2", "Picture/R3"));
    // Mode 0 has no picture, but its slot stays, so that the index into the list is still the mode
    // number.
    EXPECT_THAT(KeysOf(load.modeImages), ElementsAre("", "Picture/M1", "Picture/M2"));
}

// --- backdrop rooms -----------------------------------------------------------------------------

TEST_F(LoaderTest, RoomsAreCreatedOnceSortedByNameAtTheirTemplatePositionWithoutRotation) {
    MakeWorld();
    world_->LoadSceneNow("Load");
    // A second call while the launch's own is still loading.
    int overlapping = 0;
    // Started alongside the launch instead of through Run, so two room loads are under way in the
    // same frames. The counter is captured by reference and has to live until both have ended.
    Loader().StartSequence(Loader().StageBaseInitialize([&overlapping] { ++overlapping; }));
    RunUntilClassic();
    EXPECT_EQ(overlapping, 1);

    Load& load = Loader();
    // Order and number are both checked, so a room made twice by the overlapping calls would fail.
    // Sorting by name matches the room number only while it has one digit: as text, "StageBase10"
    // would come before "StageBase2".
    EXPECT_THAT(
        NamesOf(load.stageBases),
        ElementsAre("StageBase0_Living", "StageBase1_Kitchen", "StageBase2_Library", "StageBase3_Castle",
                    "StageBase4_Attic", "StageBase5_Bedroom", "StageBase6_Study"));
    for (std::size_t i = 0; i < load.stageBases.size(); ++i) {
        const Transform& room = load.stageBases[i]->transform();
        // The templates stand at x = 0, 1, 2 and so on, so x tells whether each room took the
        // place of its own template.
        EXPECT_FLOAT_EQ(room.position().x, static_cast<float>(i)) << load.stageBases[i]->name;
        EXPECT_FLOAT_EQ(room.position().y, -21.0f);
        // For a unit quaternion, w = 1 means no rotation at all.
        EXPECT_FLOAT_EQ(room.rotation().w, 1.0f) << "the template's rotation is not taken";
    }

    // A later call (another launch path) creates nothing and still reports.
    int again = 0;
    Run(load.StageBaseInitialize([&again] { ++again; }));
    EXPECT_EQ(again, 1);
    EXPECT_EQ(Rooms().size(), static_cast<std::size_t>(test::kRoomCount));
    EXPECT_EQ(load.stageBases.size(), static_cast<std::size_t>(test::kRoomCount));
}

// Only the rooms are lost when their label cannot be loaded. The failure must not hold up the
// launch, which still has to deliver the walker.
TEST_F(LoaderTest, AFailedRoomLabelLoadLeavesNoRoomsAndTheLaunchGoesOn) {
    MakeWorld("broken-catalogue.json");
    Launch();
    EXPECT_THAT(Loader().stageBases, IsEmpty());
    EXPECT_THAT(Rooms(), IsEmpty());
    EXPECT_EQ(Loader().playerChara.key(), "Character/Ann");
}

// --- stages -------------------------------------------------------------------------------------

struct NextStageCase {
    int currentStageNo;
    bool tutorial;
    std::string expected;  // "" for no preload
    friend std::ostream& operator<<(std::ostream& out, const NextStageCase& c) {
        return out << "after " << c.currentStageNo << (c.tutorial ? " in the tutorial" : "");
    }
};

class NextStageTest : public test::LoaderFixture, public ::testing::WithParamInterface<NextStageCase> {};

TEST_P(NextStageTest, PreloadsTheFollowingStage) {
    MakeWorld();
    // The tutorial case leaves the key unwritten, which is the state of a fresh save.
    if (!GetParam().tutorial) Save().SetInt(SaveConst::KEY_TUTORIAL_CLASSIC, 1);
    Launch();
    Run(Loader().NextStageLoadAsync(GetParam().currentStageNo));
    EXPECT_EQ(Loader().nextStage.key(), GetParam().expected);
    // Checked besides the key, so that a handle with the right key but nothing behind it does not
    // pass.
    EXPECT_EQ(static_cast<bool>(Loader().nextStage), !GetParam().expected.empty());
}

// The next stage is the current number plus one, as in 22 to "Stage/23", with two exceptions:
// nothing follows 99, and the tutorial counts as the step before stage 0 although its own number
// is 0 as well.
INSTANTIATE_TEST_SUITE_P(Stages, NextStageTest,
                         ::testing::Values(NextStageCase{99, false, ""}, NextStageCase{98, false, "Stage/99"},
                                           NextStageCase{22, false, "Stage/23"},
                                           // The first real stage follows the tutorial.
                                           NextStageCase{0, true, "Stage/0"}));

TEST_F(LoaderTest, AStageLoadAfterTheLaunchLeavesTheLatestStageAndAFailedOneKeepsTheTemplate) {
    MakeWorld();
    Save().SetInt(SaveConst::KEY_TUTORIAL_CLASSIC, 1);
    Launch();
    Load& load = Loader();
    // The launch leaves "Load" here. Changing it afterwards makes the following loads count as
    // made from the game, not from the start-up.
    SceneData::Instance().referer = "Classic";

    int calls = 0;
    Run(load.StageLoad([&calls] { ++calls; }, 23));
    EXPECT_EQ(load.stage.key(), "Stage/23");
    EXPECT_EQ(load.latestStage.key(), "Stage/0") << "only the launch sets the latest stage";

    // 100 is one past the last stage, so the load fails. The callback has to run all the same, or
    // a caller waiting for it would hang; hence two calls in total.
    Run(load.StageLoad([&calls] { ++calls; }, 100));
    EXPECT_EQ(load.stage.key(), "Stage/23");
    EXPECT_EQ(calls, 2);
}

// --- walkers ------------------------------------------------------------------------------------

TEST_F(LoaderTest, AFailedWalkerLoadKeepsThePreviousModelAndStillReports) {
    Launch();
    Load& load = Loader();
    int calls = 0;
    // There is no walker 7 in this world: Ann is 0 and Bob is 1.
    Run(load.LoadChara(7, [&calls] { ++calls; }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(load.playerChara.key(), "Character/Ann");

    Run(load.LoadUnlockChara(1));
    EXPECT_EQ(load.unlockChara.key(), "Character/Bob");
    // A negative number has to end as a failed load too and leave Bob in place.
    Run(load.LoadUnlockChara(-1));
    EXPECT_EQ(load.unlockChara.key(), "Character/Bob");
}

TEST_F(LoaderTest, ChoosingAnotherWalkerReplacesTheVoices) {
    Launch();
    Load& load = Loader();
    Frames(2);
    // Without this, the later check that "walk_1" is gone would also pass if it had never been
    // loaded.
    ASSERT_TRUE(load.PlayerVoiceClips().contains("walk_1"));

    int calls = 0;
    Run(load.LoadChara(1, [&calls] { ++calls; }));
    // The old set is gone at once; the new one arrives with its label load.
    EXPECT_FALSE(load.PlayerVoiceClips().contains("walk_1"));
    Frames(2);
    EXPECT_TRUE(load.PlayerVoiceClips().contains("clear_1"));
    // Looked at again after the new set has arrived, in case the old clips come back with it.
    EXPECT_FALSE(load.PlayerVoiceClips().contains("walk_1"));
}

TEST_F(LoaderTest, AllWalkersAreListedInCatalogueOrder) {
    Launch();
    Load& load = Loader();
    // Called directly instead of through Run, so the list needs the following frames to fill.
    load.CharaAllLoad();
    Frames(2);
    std::vector<std::string> keys;
    for (const auto& chara : load.charaAll) keys.push_back(chara.key());
    EXPECT_THAT(keys, ElementsAre("Character/Ann", "Character/Bob"));
}

// --- floors and skies ---------------------------------------------------------------------------

struct StageLook {
    int stageNum;
    bool tutorial;
    std::string room;
    std::string floor;
    std::string sky;
    friend std::ostream& operator<<(std::ostream& out, const StageLook& c) {
        return out << "stage " << c.stageNum << (c.tutorial ? " in the tutorial" : "");
    }
};

class StageLookTest : public test::LoaderFixture, public ::testing::WithParamInterface<StageLook> {};

TEST_P(StageLookTest, ShowsTheStagesRoomFloorAndSky) {
    MakeWorld();
    if (!GetParam().tutorial) Save().SetInt(SaveConst::KEY_TUTORIAL_CLASSIC, 1);
    Launch();
    Load& load = Loader();
    int calls = 0;
    Run(load.FloorInitialize([&calls] { ++calls; }, GetParam().stageNum));
    Run(load.SkyInitialize([&calls] { ++calls; }, GetParam().stageNum));
    // Both sequences share one counter, so 2 means that floor and sky have each reported.
    EXPECT_EQ(calls, 2);

    std::vector<std::string> shown;
    // With false, only the visible rooms are returned, and exactly one may be left.
    for (GameObject* room : Rooms(false)) shown.push_back(room->name);
    EXPECT_THAT(shown, ElementsAre(GetParam().room));
    // Every room's floor has the material, the hidden ones too.
    for (GameObject* room : Rooms()) {
        auto* floor = room->transform().Find("Floor");
        // The next line dereferences the floor, so a room without one must end the test here.
        ASSERT_NE(floor, nullptr);
        auto* renderer = floor->gameObject().GetComponent<MeshRenderer>();
        EXPECT_EQ(renderer->sharedMaterial()->name, GetParam().floor) << room->name;
    }
    const MaterialPtr& sky = world_->GetSystem<Renderer>()->skybox();
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->name, GetParam().sky);
    EXPECT_EQ(load._skybox->name, GetParam().sky);
}

// The floor changes every 20 stages and the sky every 10, by whole division: 19 gives floor 0 and
// sky 1, 20 gives floor 1 and sky 2, 99 gives floor 4 and sky 9. The room does not follow either
// step, as 19 and 20 share the living room.
INSTANTIATE_TEST_SUITE_P(Stages, StageLookTest,
                         ::testing::Values(StageLook{23, false, "StageBase1_Kitchen", "Floor1", "Sky2"},
                                           StageLook{19, false, "StageBase0_Living", "Floor0", "Sky1"},
                                           StageLook{20, false, "StageBase0_Living", "Floor1", "Sky2"},
                                           StageLook{2, false, "StageBase5_Bedroom", "Floor0", "Sky0"},
                                           StageLook{99, false, "StageBase4_Attic", "Floor4", "Sky9"},
                                           // The tutorial has its own room whatever the stage number.
                                           StageLook{23, true, "StageBase0_Living", "Floor1", "Sky2"}));

TEST_F(LoaderTest, TheSkyIsTheScenesOnlyInClassic) {
    Launch();
    world_->LoadSceneNow("Empty");
    // The sky is still loaded and kept by the loader (23 / 10 gives "Sky/2"), but it is not handed
    // to the renderer outside "Classic". Passing nullptr shows that the callback is optional.
    Run(Loader().SkyInitialize(nullptr, 23));
    EXPECT_EQ(Loader()._skybox.key(), "Sky/2");
    EXPECT_EQ(world_->GetSystem<Renderer>()->skybox(), nullptr);
}

// --- a second start-up scene --------------------------------------------------------------------

TEST_F(LoaderTest, TheStartUpSceneOpenedAgainKeepsTheFirstLoaderAndReturnsToClassic) {
    Launch();
    // Pointer, stage handle and event count are taken before the scene opens again, as the second
    // pass must leave all three unchanged.
    Load* first = &Loader();
    const auto stage = first->stage;
    const int seededEvents = static_cast<int>(world_->GetSystem<AnalyticsManager>()->Sent().size());

    world_->LoadSceneNow("Load");
    RunUntilClassic();
    EXPECT_EQ(Load::Current(), first);
    // The reopened scene brings a loader of its own, which has to be gone by now; otherwise two
    // would compete for the same rooms.
    EXPECT_EQ(world_->FindObjectsOfType<Load>(true).size(), 1u);
    EXPECT_EQ(Rooms().size(), static_cast<std::size_t>(test::kRoomCount));
    EXPECT_EQ(first->stage, stage);
    // An unchanged count shows that the second pass sent no further analytics events.
    EXPECT_EQ(static_cast<int>(world_->GetSystem<AnalyticsManager>()->Sent().size()), seededEvents);
}

}  // namespace
}  // namespace ew
