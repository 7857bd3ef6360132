// The characters part, generated from the real recipes into a temporary folder and loaded through the
// real AssetCatalogue with the engine's loaders: every character of the catalogue is there under the
// names the game looks up, its clips find their nodes, the walker controller plays and sends its
// footsteps, every voice set is valid and the ragdolls come apart into bodies.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "GeneratedPart.h"
#include "app/ProjectSettings.h"
#include "assetgen/Part.h"
#include "assetgen/RecipeFile.h"
#include "characters/CharacterRecipe.h"
#include "characters/CharactersPart.h"
#include "classic/PlayerManager.h"
#include "platform/anim/AnimRegistration.h"
#include "platform/anim/AnimationEventTarget.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/core/SceneFile.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/GltfLoader.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderComponents.h"
#include "progression/CharacterConst.h"

namespace ew::test {
namespace {

namespace fs = std::filesystem;

// Runs the real generator and returns the folder it wrote to. The caller has to remove that
// folder.
fs::path Generate(const std::string& name) {
    return GeneratePart(name, &assetgen::RunCharactersPart);
}

// Writes down the animation events it gets.
class EventLog : public Component, public AnimationEventTarget {
public:
    // Function names in order of arrival, repeats included, so that tests can count them.
    std::vector<std::string> calls;
    bool OnAnimationEvent(const std::string& function, const AnimationEventArg&) override {
        calls.push_back(function);
        return true;
    }
};

// Generates the characters once for the whole suite, and each test then builds its own world on
// that folder. Tests must therefore leave the files as they are, or later ones would see the
// change.
class CharactersTest : public ::testing::Test, public GeneratedPartWorld {
protected:
    // Runs before the first test object is made, which matters because the constructor
    // dereferences folder_.
    static void SetUpTestSuite() { folder_ = new fs::path(Generate("characters")); }
    static void TearDownTestSuite() {
        fs::remove_all(*folder_);
        delete folder_;
    }

    // The walkers' ghost material is a hand-made asset.
    CharactersTest() : GeneratedPartWorld(*folder_, true) { registry.Register<EventLog>("EventLog"); }

    static fs::path* folder_;
};

fs::path* CharactersTest::folder_ = nullptr;

// The keys are compared as a sequence, so a character that is present but out of place fails too.
// The position in _CharaName is the character's number, which the table test checks again.
TEST_F(CharactersTest, EveryCatalogueCharacterIsAWalkerLabelledCharacterInNumberOrder) {
    std::vector<std::string> expected;
    for (const std::string& name : CharacterConst::_CharaName) expected.push_back("Character/" + name);
    EXPECT_EQ(catalogue->KeysWithLabel("Character"), expected);
    auto walkers = catalogue->LoadAssetsByLabel<Prefab>("Character");
    // Gives the label load up to five frames, and the assertion after it shows the load's own
    // error if that wasn't enough.
    for (int i = 0; i < 5 && !walkers.IsDone(); ++i) world->Frame(1.0f / 60);
    ASSERT_TRUE(walkers.Succeeded()) << walkers.error();
    // Must stop the test on a mismatch, as the loop below uses the same index for both lists.
    ASSERT_EQ(walkers.result().size(), CharacterConst::_CharaName.size());
    for (std::size_t i = 0; i < walkers.result().size(); ++i) {
        const ObjectDef& root = walkers.result()[i]->root();
        EXPECT_EQ(root.name, CharacterConst::_CharaName[i]);
        EXPECT_EQ(root.tag, "PlayerBody");
    }
}

TEST_F(CharactersTest, EveryClipNodeExistsOnEveryCharacterAndEveryPartShows) {
    const auto clips = Load<AnimationClipSet>("Anim/WalkerClips");
    ASSERT_TRUE(clips);
    // A set, because many clips move the same joints and each path needs looking up once per
    // character.
    std::set<std::string> paths;
    for (const AnimationClip& clip : clips->clips)
        for (const AnimationChannel& c : clip.channels) paths.insert(c.path);
    // Guards the loop below: with no paths collected it would check nothing and still pass. This
    // one also proves that the full chain of joints is kept.
    EXPECT_THAT(paths, ::testing::Contains("Rig/Hips/Torso/UpperArm_R/LowerArm_R"));
    for (const std::string& name : CharacterConst::_CharaName) {
        SCOPED_TRACE(name);
        const auto prefab = Load<Prefab>("Character/" + name);
        ASSERT_TRUE(prefab);
        GameObject& walker = world->Instantiate(*prefab);
        Settle();
        for (const std::string& path : paths) EXPECT_NE(walker.transform().Find(path), nullptr) << path;
        // Eleven joints show a part model, each with at least one mesh.
        EXPECT_GE(walker.GetComponentsInChildren<MeshRenderer>().size(), 11u);
        // The text after << is evaluated only when the check fails, so front() isn't called on an
        // empty log.
        EXPECT_TRUE(world->logLines().empty()) << world->logLines().front();
        // Removed before the next character is made, so that only one walker at a time is in the
        // world.
        world->Destroy(walker);
        Settle(1);
    }
}

TEST_F(CharactersTest, TheControllerHasTheWalkerParametersAndFootstepsInWalkAndRun) {
    const auto controller = Load<AnimatorController>("Anim/Walker");
    const auto clips = Load<AnimationClipSet>("Anim/WalkerClips");
    ASSERT_TRUE(controller && clips);
    struct Expected {
        const char* name;
        AnimatorParameterType type;
    };
    // Each name is looked up twice, as a parameter and as a state, so the two must be spelled
    // alike in the controller. "Die" and the two spells are triggers, while the other seven are
    // bools that stay set until cleared.
    for (const Expected& p :
         {Expected{"Walk", AnimatorParameterType::Bool}, Expected{"Run", AnimatorParameterType::Bool},
          Expected{"Relax", AnimatorParameterType::Bool}, Expected{"Victory", AnimatorParameterType::Bool},
          Expected{"Crying", AnimatorParameterType::Bool}, Expected{"Clapping", AnimatorParameterType::Bool},
          Expected{"Wave Hand", AnimatorParameterType::Bool}, Expected{"Die", AnimatorParameterType::Trigger},
          Expected{"Cast Spell", AnimatorParameterType::Trigger},
          Expected{"Cast Spell 02", AnimatorParameterType::Trigger}}) {
        SCOPED_TRACE(p.name);
        const int i = controller->FindParameter(p.name);
        // A negative index means not found. The test has to stop here, since the cast below would
        // turn it into a huge index.
        ASSERT_GE(i, 0);
        EXPECT_EQ(controller->parameters[static_cast<std::size_t>(i)].type, p.type);
        EXPECT_GE(controller->FindState(p.name), 0);
    }
    // States refer to clips by name across two separate assets, so a renamed clip would show up
    // here.
    for (const AnimatorState& s : controller->states) EXPECT_NE(clips->Find(s.clip), nullptr) << s.clip;
    for (const char* clip : {"Walk", "Run"}) {
        SCOPED_TRACE(clip);
        const auto events = controller->events.find(clip);
        ASSERT_NE(events, controller->events.end());
        int steps = 0;
        for (const AnimationEvent& e : events->second) {
            // Adds 1 for a footstep and 0 for another function, so other events may share the clip
            // without upsetting the count.
            steps += e.function == "PlayWalkStepSE";
            EXPECT_LE(e.time, clips->Find(clip)->length);
        }
        EXPECT_EQ(steps, 2);  // one per foot
    }
}

TEST_F(CharactersTest, AWalkerWalksWithFootstepsThenDiesAndStaysDown) {
    const auto prefab = Load<Prefab>("Character/Anthony");
    ASSERT_TRUE(prefab);
    GameObject& walker = world->Instantiate(*prefab);
    // There is no floor in this test, so with gravity on the walker would fall while its animation
    // is being checked.
    walker.GetComponent<Rigidbody>()->useGravity = false;
    walker.GetComponent<PlayerManager>()->SetEnabled(false);  // the animator is driven by hand here
    // Added before the first frames run, so that no event is sent before there is something to
    // note it.
    EventLog& log = walker.AddComponent<EventLog>();
    Animator* animator = walker.GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    Settle();
    ASSERT_TRUE(animator->IsReady());
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Idle"));
    animator->SetBool("Walk", true);
    // 100 frames of 1/60 second are about 1.67 seconds.
    for (int i = 0; i < 100; ++i) world->Frame(1.0f / 60);  // two walk cycles after the fade
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Walk"));
    EXPECT_THAT(log.calls, ::testing::Contains("PlayWalkStepSE"));
    // Two cycles with two steps each would give four. Asking for three leaves room for a step lost
    // around the fade from Idle.
    EXPECT_GE(std::count(log.calls.begin(), log.calls.end(), "PlayWalkStepSE"), 3);
    Transform* leg = walker.transform().Find("Rig/Hips/UpperLeg_L");
    ASSERT_NE(leg, nullptr);
    // Measured at a single instant, so with another number of frames the leg could be caught near
    // the middle of its swing.
    EXPECT_GT(std::abs(glm::angle(leg->localRotation())), glm::radians(1.0f));  // the legs swing
    // Walk is cleared first so that it no longer asks for the walking state. After the 120 frames
    // below, two seconds, "Die" must still be the current state, which shows that it isn't left by
    // itself.
    animator->SetBool("Walk", false);
    animator->SetTrigger("Die");
    for (int i = 0; i < 120; ++i) world->Frame(1.0f / 60);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Die"));
    // Lying on its back: the rig's up axis points backwards.
    const Vec3 up = walker.transform().Find("Rig")->localRotation() * kUp;
    // The y part of the turned up axis is 1 when upright and 0 when flat, so below 0.2 means
    // tilted by more than about 78 degrees.
    EXPECT_LT(up.y, 0.2f);
}

// Follows the links from the table: each entry names a voice type, a walker and a ragdoll, and the
// walker prefab must agree with its entry on all of them.
TEST_F(CharactersTest, EveryCharacterHasAValidVoiceSetAndARagdollOfSixBodies) {
    const auto table = Load<Json>("Character/Table");
    ASSERT_TRUE(table);
    const Json& list = (*table)["characters"];
    // Keeps the index below valid for the name and tier lists.
    ASSERT_EQ(list.size(), CharacterConst::_CharaName.size());
    std::set<std::string> voices;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& c = list[i];
        SCOPED_TRACE(c.dump());
        EXPECT_EQ(c["no"], i);
        EXPECT_EQ(c["name"], CharacterConst::_CharaName[i]);
        EXPECT_EQ(c["tier"], CharacterConst::_RealityNo[i]);
        // The tier is stored as a number and also as text. The number is the index into
        // _RealityName, so the two can't drift apart unnoticed.
        EXPECT_EQ(c["tierName"],
                  CharacterConst::_RealityName[static_cast<std::size_t>(CharacterConst::_RealityNo[i])]);
        EXPECT_THAT(assetgen::VoiceTypeNames(), ::testing::Contains(c["voiceType"].get<std::string>()));
        voices.insert(c["voiceType"].get<std::string>());
        EXPECT_EQ(c["walker"], "Character/" + CharacterConst::_CharaName[i]);
        // The walker itself speaks with that set, breaks into that ragdoll and stands on "Stage".
        const auto walker = Load<Prefab>(c["walker"].get<std::string>());
        ASSERT_TRUE(walker);
        GameObject& live = world->Instantiate(*walker);
        const PlayerManager* manager = live.GetComponent<PlayerManager>();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(Voice::Name(manager->voiceType), c["voiceType"].get<std::string>());
        EXPECT_EQ(manager->playerRagdoll.key, c["ragdoll"].get<std::string>());
        // The field holds a layer mask, not a layer index, hence GetMask here and IndexOf where a
        // floor is given its layer.
        EXPECT_EQ(manager->stageLayer, world->layers().GetMask({"Stage"}));
        world->Destroy(live);
        const auto ragdoll = Load<Prefab>(c["ragdoll"].get<std::string>());
        ASSERT_TRUE(ragdoll);
        // Counts children in the prefab without creating it. That they are six rigid bodies once
        // live is checked for one ragdoll further down.
        EXPECT_EQ(ragdoll->root().children.size(), 6u);
    }
    // The set drops repeats, so this counts the different voice types in use. It has to change
    // along with the recipes if a type is added or loses its last speaker.
    EXPECT_EQ(voices.size(), 10u);  // every set speaks for someone
}

TEST_F(CharactersTest, AWalkerStandsWithItsFeetOnAStageFloorAndWalksRight) {
    GameObject& floor = world->CreateGameObject("Floor");
    // The walker's stageLayer mask covers "Stage", so the floor has to be on that layer to count
    // as ground for it.
    floor.SetLayer(*world->layers().IndexOf("Stage"));
    // The box is one unit high and centred at -0.5, which puts its top at y = 0, where the soles
    // should be.
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().size = {40, 1, 10};
    const auto prefab = Load<Prefab>("Character/Anthony");
    ASSERT_TRUE(prefab);
    GameObject& walker = world->Instantiate(*prefab);
    // Half a second. At 5 units per second the walker covers at most 2.5, well within the 20 units
    // of floor on either side. Its PlayerManager stays enabled here, so it walks without any input
    // from the test.
    for (int i = 0; i < 30; ++i) world->Frame(1.0f / 60);
    // The pivot is at the soles: it stays on the floor's top while the walker walks along +X.
    EXPECT_NEAR(walker.transform().position().y, 0, 0.05f);
    EXPECT_NEAR(walker.GetComponent<Rigidbody>()->velocity().x, 5, 1e-3);
    // The x part of a unit vector above 0.999 means facing +X to within about 2.6 degrees.
    EXPECT_GT(walker.transform().forward().x, 0.999f);
}

// Shows that the parts are free bodies: nothing may hold the head up, and the floor must catch all
// six.
TEST_F(CharactersTest, ARagdollFallsApartOntoTheFloor) {
    GameObject& floor = world->CreateGameObject("Floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    auto& box = floor.AddComponent<BoxCollider>();
    box.size = {20, 1, 20};
    const auto prefab = Load<Prefab>("Character/Owen/Ragdoll");
    ASSERT_TRUE(prefab);
    GameObject& ragdoll = world->Instantiate(*prefab);
    const auto bodies = ragdoll.GetComponentsInChildren<Rigidbody>();
    ASSERT_EQ(bodies.size(), 6u);
    Transform* head = ragdoll.transform().Find("Head");
    // Taken before any frame runs, as the starting point for the drop measured after three
    // seconds.
    const float startHeight = head->localPosition().y;  // the ragdoll's root is at the origin
    for (int i = 0; i < 180; ++i) world->Frame(1.0f / 60);
    EXPECT_LT(head->position().y, startHeight - 0.5f);  // the head came down
    // The floor's top is at 0. The margin lets a pivot lie slightly below it, while a part that
    // fell through would be far lower by now.
    for (Rigidbody* body : bodies)
        EXPECT_GT(body->transform().position().y, -0.3f) << body->gameObject().name;
}

// Generated files have to be the same byte for byte on each run, so anything random or dependent
// on time or folder name that reached them would fail here.
TEST_F(CharactersTest, ASecondRunWritesTheSameFiles) {
    const fs::path again = Generate("again");
    const auto first = FilesBelow(*folder_), second = FilesBelow(again);
    // Both maps already hold the contents, so the folder can go before the assertions, and a
    // failing one doesn't leave it behind.
    fs::remove_all(again);
    // More than 468 files, so that two empty or half-written results can't pass as equal.
    ASSERT_GT(first.size(), 36u * 13u);
    // With equal counts, finding each path of the first run in the second is enough to prove that
    // neither has extra files.
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [path, bytes] : first) {
        const auto other = second.find(path);
        ASSERT_NE(other, second.end()) << path;
        // Compared inside EXPECT_TRUE, because EXPECT_EQ would print the full contents of both
        // files on a difference.
        EXPECT_TRUE(other->second == bytes) << path << " differs";
    }
}

TEST_F(CharactersTest, NoTwoCharactersShareAHeadOrABody) {
    const auto files = FilesBelow(*folder_);
    std::map<std::string, std::string> seen;  // head and torso bytes -> character folder
    for (const auto& [path, bytes] : files) {
        const fs::path p(path);
        if (p.filename() != "Head.glb") continue;
        const std::string folder = p.parent_path().string();
        // The key joins the bytes of both files, so two characters count as alike when head and
        // torso match together. at() throws if a folder with a head has no torso.
        const std::string look = bytes + files.at(folder + "/Torso.glb");
        // emplace keeps the first entry and reports false for a repeat, so it->second is the
        // folder that had this look before.
        const auto [it, fresh] = seen.emplace(look, folder);
        EXPECT_TRUE(fresh) << folder << " looks like " << it->second;
    }
    // Also fails if a character has no Head.glb, as its folder would then have been skipped.
    EXPECT_EQ(seen.size(), CharacterConst::_CharaName.size());
}

TEST(CharacterRecipeTest, MistakesNameTheFileAndTheField) {
    struct Case {
        const char* json;
        const char* message;
    };
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path dir = fs::path(::testing::TempDir()) / ("ew_recipe_" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The fields that are valid in all cases. They replace SKIN in the texts below, which leaves
    // the mistake under test as the only one.
    const std::string ok =
        R"("skin": "#FFE0C0", "top": {"style": "tshirt", "color": "#FF0000"}, "bottom": {"style": "pants", "color": "#0000FF"})";
    for (
        const Case& c :
        {Case{R"({"format": 1, "characters": [{"name": "A", "tier": 0, "voiceType": "M_07", )"
              "SKIN}]}",
              "characters[0].voiceType: unknown value 'M_07'"},
         Case{R"({"format": 1, "characters": [{"name": "A", "tier": 4, "voiceType": "M_01", )"
              "SKIN}]}",
              "characters[0].tier: expected a whole number from 0 to 3"},
         Case{R"({"format": 1, "characters": [{"name": "A", "tier": 0, "voiceType": "M_01", "hat": 1, )"
              "SKIN}]}",
              "characters[0].hat: unknown field"},
         Case{
             R"({"format": 1, "characters": [{"name": "A", "tier": 0, "voiceType": "M_01", "hair": {"style": "afro"}, )"
             "SKIN}]}",
             "characters[0].hair.style: unknown value 'afro'"},
         Case{R"({"format": 1, "characters": [{"name": "A", "tier": 0, "voiceType": "M_01", "eyes": "blue", )"
              "SKIN}]}",
              "characters[0].eyes: expected a colour"},
         Case{R"({"format": 1, "characters": [{"name": "A", "tier": 0, "voiceType": "M_01", )"
              "SKIN}, {\"name\": \"A\", \"tier\": 0, \"voiceType\": \"F_01\", SKIN}]}",
              "characters[1].name: a second character 'A'"},
         Case{R"({"format": 1, "characters": [)", "characters.json: not valid JSON"}}) {
        std::string text = c.json;
        // Loops because the case with two characters contains SKIN twice. It ends because the
        // inserted text has "skin" in lower case only, which find() doesn't match.
        for (std::size_t at; (at = text.find("SKIN")) != std::string::npos;) text.replace(at, 4, ok);
        // The unnamed stream is destroyed at the end of this statement, so the file is written and
        // closed before the loader opens it. Opening it again for the next case empties it first.
        std::ofstream(dir / "characters.json") << text;
        try {
            assetgen::LoadCharacterRecipes(dir / "characters.json");
            // Notes the failure without leaving the test, so the remaining cases still run and the
            // folder is still removed.
            ADD_FAILURE() << "accepted: " << text;
        } catch (const assetgen::RecipeError& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.message));
            // The message has to start with the bare file name, without the temporary folder in
            // front.
            EXPECT_THAT(e.what(), ::testing::StartsWith("characters.json: "));
        }
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace ew::test
