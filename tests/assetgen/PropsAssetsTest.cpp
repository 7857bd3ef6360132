// The props part, generated from the real recipe into a temporary folder and loaded through the
// real AssetCatalogue with the engine's kinds: every model, clip set, controller, prefab and material
// loads; the nodes behaviour turns, opens or spawns from are there; every enemy kind has the
// animator parameters its code sets and its clips move objects its prefab has; every room, floor and
// sky index the constant tables give resolves to exactly one asset; and a second run writes the same
// bytes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "GeneratedPart.h"
#include "app/ProjectSettings.h"
#include "assetgen/Part.h"
#include "foundation/ClassicConst.h"
#include "platform/anim/AnimRegistration.h"
#include "platform/anim/AnimationClipSet.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/core/SceneFile.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/GltfLoader.h"
#include "platform/render/MaterialAsset.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderComponents.h"
#include "props/PropsPart.h"

namespace ew::test {
namespace {

namespace fs = std::filesystem;

// The name becomes part of the folder's name, and GeneratePart empties that folder before it runs,
// so two results that must exist together need different names.
fs::path Generate(const std::string& name) {
    return GeneratePart(name, &assetgen::RunPropsPart);
}

// The paths of every node of a model below its roots: "Birdcage", "Birdcage/Door", ...
std::set<std::string> NodePaths(const Model& model) {
    // Paths begin with the root's own name, as an empty prefix adds no slash. Siblings of the same
    // name fall together into one entry.
    std::set<std::string> paths;
    // The lambda calls itself for the children, which needs a std::function captured by reference.
    std::function<void(int, const std::string&)> walk = [&](int n, const std::string& prefix) {
        const ModelNode& node = model.nodes[static_cast<std::size_t>(n)];
        const std::string path = prefix.empty() ? node.name : prefix + "/" + node.name;
        paths.insert(path);
        for (int c : node.children) walk(c, path);
    };
    for (int r : model.roots) walk(r, "");
    return paths;
}

// Searches the whole model in node order and gives the first node of that name, or null. The
// pointer leads into the model, so the caller must keep the model's handle while using it.
const ModelNode* FindNode(const Model& model, const std::string& name) {
    for (const ModelNode& n : model.nodes)
        if (n.name == name) return &n;
    return nullptr;
}

// The part is generated once for the whole suite, as one shared folder that the tests only read.
// Each test still builds its own world and catalogue over it, so objects and loaded assets do not
// carry over.
class PropsAssetsTest : public ::testing::Test, public GeneratedPartWorld {
protected:
    // GoogleTest calls this before it constructs the first fixture, and the constructor below
    // relies on that when it dereferences the folder.
    static void SetUpTestSuite() { folder_ = new fs::path(Generate("props")); }
    static void TearDownTestSuite() {
        fs::remove_all(*folder_);
        delete folder_;
    }

    // The hand-made catalogue is left out, so every asset these prefabs name must come from the
    // part itself.
    PropsAssetsTest() : GeneratedPartWorld(*folder_) {}

    // The keys with that label that begin with `prefix`.
    std::vector<std::string> KeysStarting(const std::string& label, const std::string& prefix) const {
        // Searching backwards from position 0 can match only at the very start, which makes rfind
        // a test for a prefix.
        std::vector<std::string> keys;
        for (const std::string& k : catalogue->KeysWithLabel(label))
            if (k.rfind(prefix, 0) == 0) keys.push_back(k);
        return keys;
    }

    static fs::path* folder_;
};

fs::path* PropsAssetsTest::folder_ = nullptr;

TEST_F(PropsAssetsTest, EveryCatalogueEntryLoadsAsItsKind) {
    // The list is read straight from the written file rather than through the catalogue, so
    // entries without a label are covered too.
    std::ifstream in(*folder_ / "catalogue.json");
    const nlohmann::json doc = nlohmann::json::parse(in);
    std::map<std::string, int> kinds;
    for (const auto& entry : doc["assets"]) {
        const std::string key = entry["key"], kind = entry["kind"];
        SCOPED_TRACE(key);
        ++kinds[kind];
        if (kind == "gltf") {
            const auto model = Load<Model>(key);
            ASSERT_TRUE(model);
            EXPECT_FALSE(model->meshes.empty());
        } else if (kind == "anim-gltf") {
            // Load itself already fails the test when the request does not succeed; this adds that
            // the handle is not empty.
            EXPECT_TRUE(Load<AnimationClipSet>(key));
        } else if (kind == "animator") {
            EXPECT_TRUE(Load<AnimatorController>(key));
        } else if (kind == "prefab") {
            EXPECT_TRUE(Load<Prefab>(key));
        } else if (kind == "material") {
            EXPECT_TRUE(Load<Material>(key));
        } else {
            // A kind that is new to the part fails here until it gets a branch that loads it as
            // its type.
            ADD_FAILURE() << "unexpected kind " << kind;
        }
    }
    // An empty catalogue would pass the loop untouched; the counts rule that out. Looking up a
    // kind that never occurred gives 0.
    EXPECT_GT(kinds["gltf"], 0);
    EXPECT_EQ(kinds["material"], 5 + 10 + 1);  // floors, skies, the laser beam
}

TEST_F(PropsAssetsTest, EveryStageObjectHasTheNodesItsBehaviourUses) {
    struct Case {
        const char* key;
        std::vector<const char*> paths;
    };
    // Paths start at the model's root node, whose name is not always the end of the key:
    // "Stage/Metal/Plate" has the root "MetalPlate". A long path also proves its parents, so
    // "Cannon/Barrel/Muzzle" covers "Cannon/Barrel".
    const std::vector<Case> cases = {
        {"Stage/FireBlock", {"FireBlock"}},
        {"Stage/FireBlockSpread", {"FireBlockSpread"}},
        {"Stage/IceBlock", {"IceBlock"}},
        {"Stage/NoFireBlock", {"NoFireBlock"}},
        {"Stage/MoveBlock", {"MoveBlock"}},
        {"Stage/Interior/Chair", {"Chair"}},
        {"Stage/Interior/Table", {"Table"}},
        {"Stage/Interior/Bookshelf", {"Bookshelf"}},
        {"Stage/Interior/Sofa", {"Sofa"}},
        {"Stage/Interior/Cabinet", {"Cabinet"}},
        {"Stage/Fireplace", {"Fireplace/FireFX", "Fireplace/Body"}},
        {"Stage/Candle", {"Candle/FireFX", "Candle/Wax"}},
        {"Stage/Birdcage", {"Birdcage/Door", "Birdcage/Bars"}},
        {"Stage/Vase", {"Vase"}},
        {"Stage/VaseBroken", {"VaseBroken/Shard0"}},
        {"Stage/Bomb", {"Bomb/Body", "Bomb/Fuse"}},
        {"Stage/BombVer2", {"BombVer2/Body"}},
        {"Stage/Rocket", {"Rocket/Body", "Rocket/Nozzle"}},
        {"Stage/Cannon", {"Cannon/Barrel/Muzzle", "Cannon/Base"}},
        {"Stage/Knife", {"Knife/Blade", "Knife/Handle"}},
        {"Stage/Rope", {"Rope/Anchor", "Rope/Segment00", "Rope/Segment09"}},
        {"Stage/RopeSegment", {"RopeSegment"}},
        {"Stage/Lift", {"Lift/Shaft", "Lift/Platform"}},
        {"Stage/Spring", {"Spring/Top"}},
        {"Stage/Saw", {"Saw/Blade/Hub"}},
        {"Stage/PaddleL", {"PaddleL/Paddle/Hub"}},
        {"Stage/PaddleR", {"PaddleR/Paddle/Hub"}},
        {"Stage/Laser", {"Laser/Lens"}},
        {"Stage/Mirror", {"Mirror/Glass"}},
        {"Stage/WoodenStatue", {"WoodenStatue/Eye", "WoodenStatue/Head"}},
        {"Stage/Lever", {"Lever/Handle"}},
        {"Stage/Magnet", {"Magnet/Body"}},
        {"Stage/Metal/Plate", {"MetalPlate"}},
        {"Stage/Metal/Ball", {"MetalBall"}},
        {"Stage/Metal/Block", {"MetalBlock"}},
        {"Stage/Goal", {"Goal/Star"}},
        {"Stage/GoalDoor", {"GoalDoor/Door", "GoalDoor/Frame"}},
        {"Stage/Stand", {"Stand"}},
        {"Stage/Wall", {"Wall"}},
        {"Stage/Floor", {"Floor"}},
        {"Stage/Stopper", {"Stopper"}},
    };
    std::vector<std::string> expectedKeys;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        expectedKeys.push_back(c.key);
        const auto model = Load<Model>(c.key);
        ASSERT_TRUE(model);
        const std::set<std::string> paths = NodePaths(*model);
        for (const char* p : c.paths) EXPECT_TRUE(paths.count(p)) << p;
    }
    std::vector<std::string> labelled = catalogue->KeysWithLabel("StageObject");
    std::sort(labelled.begin(), labelled.end());
    std::sort(expectedKeys.begin(), expectedKeys.end());
    // The comparison works both ways: a stage object added to the part needs a row above, and
    // every row needs the label. Both lists are sorted first so that only their contents count.
    EXPECT_EQ(labelled, expectedKeys);
}

TEST_F(PropsAssetsTest, TheLiftRidesBetweenThePositionsItsShaftGives) {
    const auto model = Load<Model>("Stage/Lift");
    ASSERT_TRUE(model);
    ASSERT_EQ(model->roots.size(), 1u);
    const ModelNode& root = model->nodes[static_cast<std::size_t>(model->roots[0])];
    ASSERT_FALSE(root.children.empty());
    // The lift's code takes the shaft's length from the Y scale of the first child.
    const ModelNode& shaft = model->nodes[static_cast<std::size_t>(root.children[0])];
    // The order of the children matters here, not just their names: another node put before the
    // shaft would be measured in its place.
    EXPECT_EQ(shaft.name, "Shaft");
    // Half the shaft's length less 0.5 is the travel from the middle to either end. A shaft scaled
    // to 6, for example, gives 2.5, and the platform would have to start at -2.5.
    const float top = shaft.scale.y * 0.5f - 0.5f;
    const ModelNode* platform = FindNode(*model, "Platform");
    ASSERT_NE(platform, nullptr);
    // More than 1 of travel each way means a shaft longer than 3.
    EXPECT_GT(top, 1.0f);
    EXPECT_NEAR(platform->position.y, -top, 1e-4f);  // it starts at the bottom of the shaft
}

TEST_F(PropsAssetsTest, TheCannonsMuzzleFacesAlongItsBarrelSideways) {
    const auto model = Load<Model>("Stage/Cannon");
    ASSERT_TRUE(model);
    const ModelNode* muzzle = FindNode(*model, "Muzzle");
    const ModelNode* barrel = FindNode(*model, "Barrel");
    ASSERT_TRUE(muzzle && barrel);
    // The cannon looks towards the side its muzzle's forward axis points to.
    const Vec3 forward = barrel->rotation * muzzle->rotation * kForward;
    // Either side is accepted. For a unit vector, 0.99 along x allows a tilt of about 8 degrees.
    EXPECT_GT(std::abs(forward.x), 0.99f);
    // and the muzzle sits at the far end of the barrel on that side.
    EXPECT_GT(muzzle->position.x * forward.x, 0.3f);
}

// What one kind must offer. The parameter names are looked up as states as well, and the markers
// are paths below the prefab's root.
struct EnemyCase {
    const char* kind;
    std::vector<const char*> bools, triggers;
    std::vector<const char*> markers;
};

TEST_F(PropsAssetsTest, EveryEnemyKindHasItsParametersAndItsClipsMoveItsObjects) {
    const std::vector<EnemyCase> cases = {
        {"Basic", {"Walk"}, {"Right Throw"}, {"Rig/Body/Arm_R/Hand_R/Weapon"}},
        {"Slime", {"Move Forward"}, {"Melee Attack"}, {}},
        {"SlimeRed", {"Move Forward"}, {"Melee Attack"}, {}},
        {"Spider", {"Walk Forward", "Run Forward"}, {"Projectile Attack"}, {}},
        {"NakedMale", {"Relax", "Shake Head", "Nod Head", "Talking", "Walk"}, {"Melee Left Attack 01"}, {}},
        {"Golem", {}, {"Right Punch Attack", "Left Punch Attack"}, {}},
        {"PlantMonster", {"Walk Forward", "Breath Attack"}, {"Die"}, {"BreathPos"}},
        {"SkeletonArcher", {}, {"Arrow Attack", "Cast Spell"}, {"ArrowPos"}},
        {"Archer", {}, {"Crossbow Reload"}, {"ArrowPos"}},
        {"Warrior", {}, {"Melee Left Attack 01"}, {"HammerPos"}},
        {"Witch",
         {"Fly Idle", "Fly Forward"},
         {"Fly Melee Right Attack 01"},
         {"Rig/Body/Arm_R/Hand_R/Weapon"}},
        {"Crow", {"Fly Forward"}, {}, {"DropPos"}},
        {"DeathKnight",
         {},
         {"Jump Attack", "Slash Attack 01", "Slash Attack 02", "Double Attack", "Die"},
         {}},
    };
    // A kind added to the part without a row here makes the counts differ, so it cannot go
    // untested.
    EXPECT_EQ(catalogue->KeysWithLabel("Enemy").size(), cases.size());
    for (const EnemyCase& c : cases) {
        SCOPED_TRACE(c.kind);
        // A kind's assets hang together by their keys: "Enemy/Crow" is the prefab, with
        // "/Controller" and "/Clips" added for the other two.
        const std::string key = std::string("Enemy/") + c.kind;
        const auto controller = Load<AnimatorController>(key + "/Controller");
        const auto clips = Load<AnimationClipSet>(key + "/Clips");
        const auto prefab = Load<Prefab>(key);
        ASSERT_TRUE(controller && clips && prefab);
        // Both lists go through the same checks, each paired with the type its parameters must
        // have. The pairs hold pointers, so the lists are not copied.
        for (const auto& [names, type] : {std::pair{&c.bools, AnimatorParameterType::Bool},
                                          std::pair{&c.triggers, AnimatorParameterType::Trigger}})
            for (const char* name : *names) {
                // A missing name gives a negative index, so the assertion has to stop the test
                // before the index is used.
                const int i = controller->FindParameter(name);
                ASSERT_GE(i, 0) << name;
                EXPECT_EQ(controller->parameters[static_cast<std::size_t>(i)].type, type) << name;
                // Every parameter also needs a state of exactly its own name, so "Walk" must be
                // found both as a Bool and as a state.
                EXPECT_GE(controller->FindState(name), 0) << name;
            }
        // States refer to their clips by name across two separate files, so a clip renamed in only
        // one of them is caught here.
        for (const AnimatorState& s : controller->states) EXPECT_NE(clips->Find(s.clip), nullptr) << s.clip;

        GameObject& enemy = world->Instantiate(*prefab);
        // With gravity off the enemy does not fall while frames are run for loading.
        enemy.GetComponent<Rigidbody>()->useGravity = false;
        // The paths below can be found only once the models have added their nodes to the object's
        // tree, which takes some frames.
        Settle();
        // A channel finds its object by path, so each path in each clip is looked up in the tree
        // of the instantiated enemy.
        for (const AnimationClip& clip : clips->clips)
            for (const AnimationChannel& ch : clip.channels)
                EXPECT_NE(enemy.transform().Find(ch.path), nullptr) << ch.path;
        for (const char* m : c.markers) EXPECT_NE(enemy.transform().Find(m), nullptr) << m;
        EXPECT_FALSE(enemy.GetComponentsInChildren<MeshRenderer>().empty());
        // The message after the check is evaluated only on failure, when there is a first line to
        // show; front() on an empty list would be undefined.
        EXPECT_TRUE(world->logLines().empty()) << world->logLines().front();
        // All kinds pass through the same world one after the other, so each is removed, and a
        // frame run, before the next is created.
        world->Destroy(enemy);
        Settle(1);
    }
}

TEST_F(PropsAssetsTest, TheKindsThatLeaveARagdollHaveOneThatFalls) {
    // The golem, the plant monster and the death knight leave none (they stay or never die).
    std::vector<std::string> expected;
    // This list is compared unsorted with sorted keys, so a new kind must go in at its sorted
    // place. "Slime" comes before "SlimeRed" because the slash that follows it sorts before the
    // "R".
    for (const char* kind : {"Archer", "Basic", "Crow", "NakedMale", "SkeletonArcher", "Slime", "SlimeRed",
                             "Spider", "Warrior", "Witch"})
        expected.push_back(std::string("Enemy/") + kind + "/Ragdoll");
    std::vector<std::string> keys = catalogue->KeysWithLabel("EnemyRagdoll");
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, expected);
    for (const std::string& key : expected) {
        SCOPED_TRACE(key);
        const auto prefab = Load<Prefab>(key);
        ASSERT_TRUE(prefab);
        GameObject& ragdoll = world->Instantiate(*prefab);
        // The fall has to come from the body alone, with no clips playing on the object.
        EXPECT_EQ(ragdoll.GetComponent<Animator>(), nullptr);
        ASSERT_NE(ragdoll.GetComponent<Rigidbody>(), nullptr);
        // Thirty frames of 1/60 make half a second. Free fall under ordinary gravity would cover
        // about 1.2 in that time, so the limit of 0.2 leaves room for a slow start.
        Settle(30);
        EXPECT_LT(ragdoll.transform().position().y, -0.2f);  // half a second of falling
        EXPECT_FALSE(ragdoll.GetComponentsInChildren<MeshRenderer>().empty());
        world->Destroy(ragdoll);
        Settle(1);
    }
}

TEST_F(PropsAssetsTest, AnAttackTriggerPlaysOnceAndReturnsButDieStaysDown) {
    const auto prefab = Load<Prefab>("Enemy/DeathKnight");
    ASSERT_TRUE(prefab);
    GameObject& knight = world->Instantiate(*prefab);
    // Only the animator is of interest here, and without gravity the knight stays where it is for
    // the seconds that follow.
    knight.GetComponent<Rigidbody>()->useGravity = false;
    Animator* animator = knight.GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    // The animator has to be ready before its state is read or a trigger is set, and it becomes so
    // only after some frames.
    Settle();
    ASSERT_TRUE(animator->IsReady());
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Idle"));
    animator->SetTrigger("Slash Attack 01");
    // Ten frames, a sixth of a second, are enough to enter the attack but too few to finish it.
    Settle(10);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Slash Attack 01"));
    // Two more seconds carry it past the end of the attack. Being in "Idle" again without any
    // further call shows that the trigger was used up and did not start the attack a second time.
    Settle(120);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Idle"));
    animator->SetTrigger("Die");
    // Three seconds are longer than the attack was given to return, so a "Die" state with a way
    // back to "Idle" would have left by now.
    Settle(180);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Die"));
}

TEST_F(PropsAssetsTest, EveryBackdropRoomIndexTheTablesUseIsOneRoomWithAFloor) {
    // The tables hold plain numbers, which stand for places in the list of rooms sorted by name.
    // This test ties the number in each room's name to its place in that list.
    const auto rooms = LoadLabel<Prefab>("StageBase");
    std::vector<std::string> names;
    for (const auto& r : rooms) names.push_back(r->root().name);
    std::sort(names.begin(), names.end());  // the loader's order
    // The tables may repeat a room; the set keeps each index once, for the normal stages and the
    // tutorial together.
    std::set<int> used(ClassicConst::STAGE_BASE_ARR.begin(), ClassicConst::STAGE_BASE_ARR.end());
    used.insert(ClassicConst::STAGE_BASE_TUTORIAL_ARR.begin(), ClassicConst::STAGE_BASE_TUTORIAL_ARR.end());
    // With seven rooms every number has one digit, so sorting as text is the same as sorting by
    // number. From ten on, "StageBase10_" would sort before "StageBase2_" and shift the places.
    ASSERT_EQ(names.size(), 7u);
    for (int index : used) {
        SCOPED_TRACE(index);
        ASSERT_LT(static_cast<std::size_t>(index), names.size());
        const std::string prefix = "StageBase" + std::to_string(index) + "_";
        // Index 3, for example, needs the fourth name to begin with "StageBase3_". A missing or
        // extra room earlier in the list would move all those behind it.
        EXPECT_EQ(names[static_cast<std::size_t>(index)].rfind(prefix, 0), 0u)
            << names[static_cast<std::size_t>(index)];
        EXPECT_EQ(std::count_if(names.begin(), names.end(),
                                [&](const std::string& n) { return n.rfind(prefix, 0) == 0; }),
                  1);
    }
    for (const auto& r : rooms) {
        SCOPED_TRACE(r->root().name);
        GameObject& room = world->Instantiate(*r);
        Settle();
        // The floor is recognised by its tag and not by its name, so an untagged floor gives 0 and
        // a second tagged piece gives 2; both fail.
        int floors = 0;
        for (MeshRenderer* renderer : room.GetComponentsInChildren<MeshRenderer>())
            if (renderer->gameObject().CompareTag("Floor")) ++floors;
        EXPECT_EQ(floors, 1);
        EXPECT_TRUE(world->logLines().empty()) << world->logLines().front();
        world->Destroy(room);
        Settle(1);
    }
}

TEST_F(PropsAssetsTest, EveryFloorAndSkyIndexOfTheTablesIsOneLoadableMaterial) {
    std::set<int> floors, skies;
    // The indices come from the same functions for every stage in the table, so a change to the
    // tables that asks for a new material fails here until the part makes it.
    for (int stage = 0; stage < static_cast<int>(ClassicConst::STAGE_BASE_ARR.size()); ++stage) {
        floors.insert(ClassicConst::FloorMaterialIndex(stage));
        skies.insert(ClassicConst::SkyMaterialIndex(stage));
    }
    EXPECT_EQ(floors.size(), 5u);
    EXPECT_EQ(skies.size(), 10u);
    // Together with the one key found for each index below, equal counts mean that no floor or sky
    // is left over that the tables never use.
    EXPECT_EQ(catalogue->KeysWithLabel("Floor").size(), floors.size());
    EXPECT_EQ(catalogue->KeysWithLabel("Sky").size(), skies.size());
    for (int i : floors) {
        SCOPED_TRACE("floor " + std::to_string(i));
        // The underscore ends the number, so looking for 1 does not also find 10.
        const auto keys = KeysStarting("Floor", "Floor/" + std::to_string(i) + "_");
        ASSERT_EQ(keys.size(), 1u);
        const auto m = Load<Material>(keys[0]);
        // The texture is checked before the lines below read its size, as a material without one
        // holds null.
        ASSERT_TRUE(m && m->mainTexture);
        EXPECT_EQ(m->shader, ShaderKind::Lit);
        EXPECT_GT(m->mainTexture->width, 0);
        EXPECT_EQ(m->mainTexture->width, m->mainTexture->height);
        EXPECT_GT(m->mainTextureScale.x, 1.0f);  // tiled across the room's floor
    }
    // Each sky is reduced to six numbers, the red, green and blue of its sky and horizon colours.
    // Two skies that differ only in sun, ground or rotation would count as the same and fail the
    // check.
    std::set<std::vector<float>> distinct;
    for (int i : skies) {
        SCOPED_TRACE("sky " + std::to_string(i));
        const auto keys = KeysStarting("Sky", "Sky/" + std::to_string(i) + "_");
        ASSERT_EQ(keys.size(), 1u);
        const auto m = Load<Material>(keys[0]);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->shader, ShaderKind::ProceduralSky);
        // All four colours must be present by name, since a colour is looked up by its string.
        for (const char* p : {"_SkyColor", "_HorizonColor", "_GroundColor", "_SunColor"})
            EXPECT_TRUE(m->HasColor(p)) << p;
        EXPECT_TRUE(m->HasFloat("_Rotation"));
        EXPECT_GT(m->GetFloat("_Exposure"), 0.0f);
        const Color c = m->GetColor("_SkyColor"), h = m->GetColor("_HorizonColor");
        distinct.insert({c.r, c.g, c.b, h.r, h.g, h.b});
    }
    EXPECT_EQ(distinct.size(), skies.size());  // ten different skies
}

TEST_F(PropsAssetsTest, TwoRunsWriteTheSameBytes) {
    // The second run needs its own folder name, or GeneratePart would delete the suite's shared
    // folder first. It also means that an output path written into a file would show as a
    // difference.
    const fs::path second = Generate("props_again");
    const auto a = FilesBelow(*folder_), b = FilesBelow(second);
    // Both results are already in memory, so the folder can go before the checks, and a failed
    // assertion does not leave it behind.
    fs::remove_all(second);
    ASSERT_FALSE(a.empty());
    // Equal counts, together with finding each path of the first run in the second, prove that
    // both runs wrote the same set of files.
    EXPECT_EQ(a.size(), b.size());
    for (const auto& [path, bytes] : a) {
        const auto it = b.find(path);
        ASSERT_NE(it, b.end()) << path;
        // Comparing inside EXPECT_TRUE reports just the file's path on failure, where EXPECT_EQ
        // would print the whole binary contents.
        EXPECT_TRUE(it->second == bytes) << path;
    }
}

}  // namespace
}  // namespace ew::test
