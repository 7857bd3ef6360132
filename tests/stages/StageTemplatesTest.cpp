// The stage templates the "Load" scene's list names, loaded through the real catalogue
// with the generated stage models and characters: each is built the way the Classic controller
// builds it (root tagged "Stage", one spawn marker with a PlayerMoveType, the goal, its front zone
// and floor, tap targets the tap cast can hit), fits the backdrop room, and is played for real: a
// generated walker is placed on the marker, walks, and the blocks of the solution are removed one
// second after their tap, as the tap dispatcher does; wrong taps or none kill it or never clear.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "classic/GameManager.h"
#include "classic/PlayerManager.h"
#include "classic/PlayerMoveType.h"
#include "foundation/TapFireTable.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneFile.h"
#include "platform/core/World.h"
#include "platform/device/HeadlessDevice.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace ew::test {
namespace {

namespace fs = std::filesystem;
using ::testing::IsSupersetOf;

constexpr float kFrame = 1.0f / 60.0f;
// What the tap dispatcher does with a tapped fire or ice block: it is removed this long after the tap.
constexpr double kBlockRemoveDelay = 1.0;

// The box a stage's colliders must stay in (the Classic camera frames it; in depth, from the
// walker's plane's far side to the goal's alcove), in stage coordinates.
constexpr Vec3 kStageMin{-6, -6, -2.5f};
constexpr Vec3 kStageMax{6, 7, 4};

// The project's layers, read from its settings file as the app does.
LayerTable ProjectLayers() {
    std::ifstream in(fs::path(EMBERWALK_ASSETS_DIR) / "project.json");
    const Json settings = Json::parse(in);
    LayerTable layers;
    for (const auto& [index, name] : settings.at("layers").items()) layers.Define(std::stoi(index), name);
    return layers;
}

// The templates the "Load" scene's list names (the tutorial's, then stages 1-100), each once, in
// list order: what the game plays, however many stages have landed.
std::vector<std::string> ListedTemplates() {
    std::ifstream in(fs::path(EMBERWALK_ASSETS_DIR) / "scenes" / "Load.json");
    const Json scene = Json::parse(in);
    std::vector<std::string> keys;
    std::function<void(const Json&)> visit = [&](const Json& object) {
        for (const Json& component : object.value("components", Json::array()))
            if (component.value("type", "") == "Load")
                for (const char* list : {"_stageTutorialReference", "_stageReference"})
                    for (const Json& key : component.value(list, Json::array()))
                        if (std::find(keys.begin(), keys.end(), key.get<std::string>()) == keys.end())
                            keys.push_back(key.get<std::string>());
        for (const Json& child : object.value("children", Json::array())) visit(child);
    };
    for (const Json& object : scene.at("objects")) visit(object);
    return keys;
}

void ForEachInTree(GameObject& go, const std::function<void(GameObject&)>& fn) {
    fn(go);
    for (Transform* child : go.transform().children()) ForEachInTree(child->gameObject(), fn);
}

std::vector<GameObject*> WithTag(GameObject& root, const std::string& tag) {
    std::vector<GameObject*> out;
    ForEachInTree(root, [&](GameObject& go) {
        if (go.CompareTag(tag)) out.push_back(&go);
    });
    return out;
}

GameObject* Named(GameObject& root, const std::string& name) {
    GameObject* found = nullptr;
    ForEachInTree(root, [&](GameObject& go) {
        if (!found && go.name == name) found = &go;
    });
    return found;
}

struct Bounds {
    Vec3 min;
    Vec3 max;
};

// World bounds of a box collider (stage objects are not rotated).
// The world-axis box around a box collider's eight corners, rotated with its object.
Bounds BoundsOf(const BoxCollider& box) {
    const Transform& t = box.gameObject().transform();
    Bounds b{Vec3(std::numeric_limits<float>::max()), Vec3(std::numeric_limits<float>::lowest())};
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 sign{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f};
        const Vec3 p = t.TransformPoint(box.center + sign * box.size * 0.5f);
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

// Records, when the walker's object goes, whether it went because the walker died.
class WalkerWatch : public Component {
public:
    bool* diedOut = nullptr;
    void OnDestroy() override {
        if (auto* walker = gameObject().GetComponent<PlayerManager>(); walker && diedOut)
            *diedOut = *diedOut || walker->IsGameOverGet();
    }
};

// The game's world set-up over the hand-made catalogue and the generated stage models, rooms and
// characters.
class StageWorld {
public:
    StageWorld() {
        registry.Register<WalkerWatch>("WalkerWatch");
        GameSetupOptions setup;
        setup.layers = ProjectLayers();
        setup.manifests = {fs::path(EMBERWALK_ASSETS_DIR) / "catalogue.json"};
        for (const char* part : {"props", "characters"})
            setup.manifests.push_back(fs::path(EMBERWALK_GENERATED_ASSETS_DIR) / part / "catalogue.json");
        setup.device =
            std::make_unique<HeadlessDevice>(ProductInfo{"Ember Co", "Stages", "1.0"}, folder / "data");
        GameWorld game = MakeGameWorld(registry, std::move(setup));
        world = std::move(game.world);
        catalogue = game.catalogue;
        physics = game.physics;
    }
    ~StageWorld() {
        world.reset();
        std::filesystem::remove_all(folder);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Frame(kFrame);
    }

    AssetHandle<Prefab> LoadPrefab(const std::string& key) {
        auto request = catalogue->LoadAsset<Prefab>(key);
        for (int i = 0; i < 5 && !request.IsDone(); ++i) Step();
        EXPECT_TRUE(request.Succeeded()) << key << ": " << request.error();
        return request.result();
    }

    // As the Classic controller builds a stage: a copy of the template at its own position, unrotated.
    GameObject& BuildStage(const std::string& key) {
        const AssetHandle<Prefab> stage = LoadPrefab(key);
        if (!stage) throw std::runtime_error("no stage template " + key);
        return world->Instantiate(*stage, stage->root().position, Quat(1, 0, 0, 0));
    }

    const fs::path folder =
        fs::path(::testing::TempDir()) / ("ew_stages_" + std::to_string(getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    ComponentRegistry registry;
    std::unique_ptr<World> world;
    AssetCatalogue* catalogue = nullptr;
    PhysicsWorld* physics = nullptr;
};

std::string KeyOf(const std::string& name) {
    return "Stage/Template/" + name;
}

// --- structure -----------------------------------------------------------------------------------

class StageTemplateTest : public ::testing::TestWithParam<std::string>, public StageWorld {};

TEST(StageTemplateListTest, TheCatalogueLabelsEveryTemplateTheLoadListNames) {
    StageWorld w;
    const std::vector<std::string> listed = ListedTemplates();
    ASSERT_THAT(listed, ::testing::Contains(KeyOf("Tutorial")));
    EXPECT_THAT(w.catalogue->KeysWithLabel("StageTemplate"), IsSupersetOf(listed));
}

TEST_P(StageTemplateTest, HasWhatTheStageBuildAndTheWalkerRelyOn) {
    GameObject& stage = BuildStage(GetParam());
    Step();
    EXPECT_EQ(stage.tag, "Stage");

    const auto markers = WithTag(stage, "PlayerDummy");
    ASSERT_EQ(markers.size(), 1u);
    ASSERT_NE(markers[0]->GetComponent<PlayerMoveType>(), nullptr);
    EXPECT_EQ(markers[0]->GetComponent<PlayerMoveType>()->moveType, PlayerMoveType::MoveType::Move);

    for (const char* trigger : {"Goal", "GoalFront"}) {
        const auto found = WithTag(stage, trigger);
        ASSERT_EQ(found.size(), 1u) << trigger;
        const Collider* c = found[0]->GetComponent<Collider>();
        ASSERT_NE(c, nullptr) << trigger;
        EXPECT_TRUE(c->isTrigger) << trigger;
    }
    // The goal-front zone stands between the walker's plane and the goal, at the goal's x.
    const Vec3 goal = WithTag(stage, "Goal")[0]->transform().position();
    const Vec3 front = WithTag(stage, "GoalFront")[0]->transform().position();
    EXPECT_FLOAT_EQ(front.x, goal.x);
    EXPECT_LT(front.z, goal.z);

    const auto floors = WithTag(stage, "Floor");
    ASSERT_FALSE(floors.empty());
    for (GameObject* floor : floors) {
        ASSERT_NE(floor->GetComponent<Collider>(), nullptr) << floor->Path();
        EXPECT_FALSE(floor->GetComponent<Collider>()->isTrigger) << floor->Path();
    }

    const int stageLayer = *world->layers().IndexOf("Stage");
    ForEachInTree(stage, [&](GameObject& go) {
        EXPECT_NE(world->layers().NameOf(go.layer()), "UI") << go.Path();
        const Collider* c = go.GetComponent<Collider>();
        // The ground is on "Stage", where the walker's ground and wall checks look. Placed objects
        // keep their prefab's layer (a landing bomb's shelf must not be one the bomb bursts on), and
        // whether a stage needs taps at all is the proof's to say (a rope or a lever may be all).
        if (go.tag == "Floor") {
            EXPECT_EQ(go.layer(), stageLayer) << go.Path();
        }
        if (!TapFireTable::Find(go.tag)) return;
        ASSERT_NE(c, nullptr) << go.Path();
        EXPECT_FALSE(c->isTrigger) << go.Path() << ": the tap cast skips triggers";
        EXPECT_TRUE(PhysicsWorld::kDefaultRaycastLayers.Contains(go.layer())) << go.Path();
    });
}

TEST_P(StageTemplateTest, FitsTheCameraBoxAndTheLivingRoomAboveItsFloor) {
    GameObject& stage = BuildStage(GetParam());
    const AssetHandle<Prefab> roomPrefab = LoadPrefab("StageBase/0_Living");
    ASSERT_TRUE(roomPrefab);
    GameObject& room = world->Instantiate(*roomPrefab, roomPrefab->root().position, Quat(1, 0, 0, 0));
    Step();
    const auto roomFloors = WithTag(room, "Floor");
    ASSERT_EQ(roomFloors.size(), 1u);
    // The room's floor is the engine's 10 x 10 plane, scaled.
    const Transform& plane = roomFloors[0]->transform();
    const Vec3 half = plane.lossyScale() * 5.0f;
    const Vec3 centre = plane.position();

    for (const BoxCollider* box : stage.GetComponentsInChildren<BoxCollider>()) {
        const Bounds b = BoundsOf(*box);
        const std::string path = box->gameObject().Path();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(b.min[axis], kStageMin[axis] - 1e-4f) << path << " axis " << axis;
            EXPECT_LE(b.max[axis], kStageMax[axis] + 1e-4f) << path << " axis " << axis;
        }
        EXPECT_GT(b.min.y, centre.y) << path;
        EXPECT_GE(b.min.x, centre.x - half.x) << path;
        EXPECT_LE(b.max.x, centre.x + half.x) << path;
        EXPECT_GE(b.min.z, centre.z - half.z) << path;
        EXPECT_LE(b.max.z, centre.z + half.z) << path;
    }
}

INSTANTIATE_TEST_SUITE_P(Templates, StageTemplateTest, ::testing::ValuesIn(ListedTemplates()),
                         [](const ::testing::TestParamInfo<std::string>& p) {
                             return p.param.substr(p.param.rfind('/') + 1);
                         });

// --- play ----------------------------------------------------------------------------------------

struct Tap {
    double at;  // seconds after the walker was placed
    const char* object;
};

enum class Outcome { Clear, Death, Neither };

struct PlayCase {
    const char* name;
    const char* stage;
    std::vector<Tap> taps;
    Outcome expected;
    double seconds;  // how long the walker gets
};

void PrintTo(const PlayCase& c, std::ostream* os) {
    *os << c.name;
}

class StagePlayTest : public ::testing::TestWithParam<PlayCase>, public StageWorld {
protected:
    StagePlayTest() { GameManager::state = GameManager::State::Play; }
    ~StagePlayTest() override { GameManager::state = GameManager::State::Stay; }

    // As the walker placement does, one frame after the build: a copy of the character at the
    // marker, rotated as the character's template, as a child of the stage.
    PlayerManager& PlaceWalker(GameObject& stage) {
        Step();
        const auto markers = WithTag(stage, "PlayerDummy");
        if (markers.size() != 1) throw std::runtime_error("no single spawn marker");
        const std::vector<std::string> characters = catalogue->KeysWithLabel("Character");
        if (characters.empty()) throw std::runtime_error("no generated character");
        const AssetHandle<Prefab> character = LoadPrefab(characters.front());
        GameObject& go =
            world->Instantiate(*character, markers[0]->transform().position(),
                               EulerToQuat(QuatToEuler(character->root().rotation)), &stage.transform());
        go.AddComponent<WalkerWatch>().diedOut = &died;
        PlayerManager* walker = go.GetComponent<PlayerManager>();
        if (!walker) throw std::runtime_error(characters.front() + " has no PlayerManager");
        walker->IsClearSet();
        return *walker;
    }

    bool died = false;
};

TEST_P(StagePlayTest, TheWalkerMeetsTheOutcomeOfTheTaps) {
    const PlayCase& c = GetParam();
    GameObject& stage = BuildStage(KeyOf(c.stage));
    Handle<PlayerManager> walker(&PlaceWalker(stage));
    const int frames = static_cast<int>(c.seconds * 60);
    bool cleared = false;
    std::size_t nextTap = 0;
    for (int frame = 0; frame < frames && !cleared && !died; ++frame) {
        const double now = frame * static_cast<double>(kFrame);
        while (nextTap < c.taps.size() && c.taps[nextTap].at <= now) {
            GameObject* block = Named(stage, c.taps[nextTap].object);
            ASSERT_NE(block, nullptr) << c.taps[nextTap].object;
            world->Destroy(*block, kBlockRemoveDelay);
            ++nextTap;
        }
        Step();
        cleared = walker && walker->IsClearGet();
        died = died || (walker && walker->IsGameOverGet());
    }
    const Outcome outcome = cleared ? Outcome::Clear : died ? Outcome::Death : Outcome::Neither;
    EXPECT_EQ(static_cast<int>(outcome), static_cast<int>(c.expected))
        << "0 clear, 1 death, 2 neither; walker at "
        << (walker ? std::to_string(walker->transform().position().x) + ", " +
                         std::to_string(walker->transform().position().y)
                   : std::string("(gone)"));
}

INSTANTIATE_TEST_SUITE_P(
    Stages, StagePlayTest,
    ::testing::Values(
        // The tutorial's taps come while the walker is held, so it is released as the crate catches
        // fire. The crate it is shown first opens the way to the spikes; the other one, to the goal.
        PlayCase{
            "TutorialBurnTheCrateBeforeTheSpikesKills", "Tutorial", {{0, "CrateRight"}}, Outcome::Death, 6},
        PlayCase{"TutorialBurnTheCrateBeforeTheGoal", "Tutorial", {{0, "CrateLeft"}}, Outcome::Clear, 6},
        PlayCase{"TutorialUntouchedNeverClears", "Tutorial", {}, Outcome::Neither, 6},
        PlayCase{"Stage001BurnTheWall", "001", {{0.5, "FireWall"}}, Outcome::Clear, 6},
        PlayCase{"Stage001UntouchedNeverClears", "001", {}, Outcome::Neither, 5},
        PlayCase{"Stage002BurnTheFloor",
                 "002",
                 {{0.5, "FireFloor0"}, {0.5, "FireFloor1"}, {0.5, "FireFloor2"}},
                 Outcome::Clear,
                 7},
        PlayCase{"Stage002UntouchedNeverClears", "002", {}, Outcome::Neither, 5},
        PlayCase{"Stage003BurnTheFireFloor", "003", {{0.5, "FireFloor"}}, Outcome::Clear, 7},
        PlayCase{"Stage003BurnTheIceFloorKills", "003", {{0.5, "IceFloor"}}, Outcome::Death, 7},
        PlayCase{"Stage004FloorThenWall", "004", {{0.2, "FireFloor"}, {1.5, "FireWall"}}, Outcome::Clear, 7},
        PlayCase{
            "Stage004WallThenFloorKills", "004", {{0.2, "FireWall"}, {2.5, "FireFloor"}}, Outcome::Death, 7},
        PlayCase{"Stage005InOrder",
                 "005",
                 {{0.2, "FireFloorTop"}, {0.4, "FireFloor"}, {2.5, "IceWall"}},
                 Outcome::Clear,
                 9},
        PlayCase{"Stage005IceWallFirstKills",
                 "005",
                 {{0.2, "FireFloorTop"}, {0.4, "IceWall"}, {4.5, "FireFloor"}},
                 Outcome::Death,
                 9},
        PlayCase{"PlaceholderBurnTheWall", "Placeholder", {{0.5, "FireWall"}}, Outcome::Clear, 6}),
    [](const ::testing::TestParamInfo<PlayCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace ew::test
