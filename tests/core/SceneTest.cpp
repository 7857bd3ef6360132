// Scene loading: when the switch happens, what survives it, listeners and scene names.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "CoreTest.h"

namespace ew::test {
namespace {

// Starts each test with "First" loaded, "Second" registered but not loaded, and an empty log. Each
// scene holds a single object with a Recorder, so the entries under "One" and "Two" show exactly
// when the old scene is taken down and the new one comes up.
class SceneTest : public CoreTest {
protected:
    SceneTest() {
        world.scenes().AddBuiltin("First",
                                  R"({"objects": [{"name": "One", "components": [{"type": "Recorder"}]}]})");
        world.scenes().AddBuiltin("Second",
                                  R"({"objects": [{"name": "Two", "components": [{"type": "Recorder"}]}]})");
        world.LoadSceneNow("First");
        // Drops the entries One made while loading, so the logs compared in the tests begin with
        // what the test itself does.
        log.clear();
    }
};

// The request is made in Update, but LateUpdate and Render of that frame must still run on the old
// scene. Only then is One destroyed, Two built and the listener called.
TEST_F(SceneTest, LoadSceneSwitchesAtTheEndOfTheFrame) {
    Handle<GameObject> one(world.Find("One"));
    ASSERT_TRUE(one);
    bool oldSceneStillThere = false;
    Once("One.Update", [&](Component&) { world.LoadScene("Second"); });
    Once("One.LateUpdate", [&](Component&) {
        oldSceneStillThere = world.activeSceneName() == "First" && world.Find("One") && !world.Find("Two");
    });
    world.AddSceneLoadedListener([&](const std::string& name) { log.push_back("loaded " + name); });
    calls->phases = true;
    world.Frame(kStep);
    EXPECT_TRUE(oldSceneStillThere);
    EXPECT_EQ(world.activeSceneName(), "Second");
    EXPECT_FALSE(one);
    ASSERT_NE(world.Find("Two"), nullptr);
    EXPECT_EQ(world.ObjectCount(), 1u);
    // Only picks entries by the start of their text: "One.OnD" covers both OnDisable and
    // OnDestroy. The old scene is fully gone before Two wakes, and the listener comes last, when
    // the new objects are already enabled.
    EXPECT_EQ(Only({"One.LateUpdate", "system.Render", "One.OnD", "Two.", "loaded"}),
              (Log{"One.LateUpdate", "system.Render", "One.OnDisable", "One.OnDestroy", "Two.Awake",
                   "Two.OnEnable", "loaded Second"}));
    log.clear();
    world.Frame(kStep);
    // Start and the updates wait for the next frame; the frame that made the switch gives Two only
    // Awake and OnEnable.
    EXPECT_EQ(Only({"Two."}), (Log{"Two.Start", "Two.FixedUpdate", "Two.Update", "Two.LateUpdate"}));
}

// Outside a frame the switch is complete when the call returns, as the log shows. From inside an
// Update the same call must throw a logic_error, since the objects being updated belong to the
// scene it would destroy.
TEST_F(SceneTest, LoadSceneNowSwitchesAtOnceButNotFromInsideAFrame) {
    world.LoadSceneNow("Second");
    EXPECT_EQ(world.activeSceneName(), "Second");
    EXPECT_EQ(log, (Log{"One.OnDisable", "One.OnDestroy", "Two.Awake", "Two.OnEnable"}));
    bool refused = false;
    Once("Two.Update", [&](Component&) {
        try {
            world.LoadSceneNow("First");
        } catch (const std::logic_error&) {
            refused = true;
        }
    });
    world.Frame(kStep);
    EXPECT_TRUE(refused);
    // Checked after the frame has ended, so the refused call must not have left a switch waiting
    // either.
    EXPECT_EQ(world.activeSceneName(), "Second");
}

// What counts is the root an object has when the load happens. Marking a child keeps its whole
// tree, and a marked object moved under a scene object loses its protection.
TEST_F(SceneTest, ObjectsMarkedDontDestroyOnLoadSurvive) {
    GameObject& keeper = Make("Keeper").gameObject();
    GameObject& keeperChild = Make("KeeperChild", &keeper).gameObject();
    GameObject& viaChild = world.CreateGameObject("ViaChild");
    GameObject& viaChildKid = world.CreateGameObject("Kid", &viaChild.transform());
    world.DontDestroyOnLoad(keeper);
    world.DontDestroyOnLoad(viaChildKid);  // marks its root
    GameObject& moved = Make("Moved").gameObject();
    world.DontDestroyOnLoad(moved);
    moved.transform().SetParent(&world.Find("One")->transform());  // under a scene object: goes with it
    log.clear();

    world.LoadSceneNow("Second");
    EXPECT_NE(world.Find("Keeper"), nullptr);
    EXPECT_EQ(world.Find("Keeper/KeeperChild"), &keeperChild);
    EXPECT_NE(world.Find("ViaChild/Kid"), nullptr);
    EXPECT_EQ(world.Find("Moved", true), nullptr);
    EXPECT_EQ(Only({"Keeper"}), Log{});  // no OnDisable or OnDestroy for survivors
    // Keeper, ViaChild and the new scene's Two.
    EXPECT_EQ(world.RootObjects().size(), 3u);

    // The mark is not used up by one load: the same objects have to survive a second one.
    world.LoadSceneNow("First");
    EXPECT_NE(world.Find("Keeper/KeeperChild"), nullptr);
}

// Three listeners hear the load of "Second". Before the next load one is removed by its id and
// another loses its owner, so only the one without an owner hears the rest. The owner is marked to
// survive, otherwise its listener would already be gone at the first load.
TEST_F(SceneTest, ListenerWithoutOwnerLastsAcrossLoadsAndOwnedOneEndsWithItsOwner) {
    std::vector<std::string> unowned, owned, removed;
    world.AddSceneLoadedListener([&](const std::string& name) { unowned.push_back(name); });
    Recorder& owner = Make("Owner");
    world.DontDestroyOnLoad(owner.gameObject());
    world.AddSceneLoadedListener([&](const std::string& name) { owned.push_back(name); }, &owner);
    const int id = world.AddSceneLoadedListener([&](const std::string& name) { removed.push_back(name); });

    world.LoadSceneNow("Second");
    world.RemoveSceneLoadedListener(id);
    world.Destroy(owner.gameObject());
    world.Frame(kStep);
    world.LoadSceneNow("First");
    world.LoadSceneNow(SceneLibrary::kEmpty);
    EXPECT_EQ(unowned, (std::vector<std::string>{"Second", "First", "Empty"}));
    EXPECT_EQ(owned, std::vector<std::string>{"Second"});
    EXPECT_EQ(removed, std::vector<std::string>{"Second"});
}

// The owner goes down with the old scene, and listeners are called after that, so this one must be
// skipped during the very load that destroys its owner.
TEST_F(SceneTest, ListenerOwnedByAnObjectOfTheUnloadedSceneIsNotCalled) {
    int calledWith = 0;
    world.AddSceneLoadedListener([&](const std::string&) { ++calledWith; },
                                 world.Find("One")->GetComponent<Recorder>());
    world.LoadSceneNow("Second");
    EXPECT_EQ(calledWith, 0);
}

TEST_F(SceneTest, BuiltInEmptySceneExists) {
    world.LoadSceneNow(SceneLibrary::kEmpty);
    EXPECT_EQ(world.activeSceneName(), "Empty");
    EXPECT_EQ(world.ObjectCount(), 0u);
    ASSERT_TRUE(world.scenes().Find("Empty").has_value());
}

TEST_F(SceneTest, ScenesComeFromFoldersAfterTheBuiltInOnes) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("ew-core-scenes-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of the statement, so the file is fully written before
    // the scene is loaded.
    std::ofstream(folder / "Hall.json") << R"({"objects": [{"name": "HallFloor"}]})";
    // Shares its name with a built-in scene. Loading "First" must still give One, so the built-in
    // scene wins over the folder.
    std::ofstream(folder / "First.json") << R"({"objects": [{"name": "NotTheBuiltIn"}]})";
    world.scenes().AddFolder(folder);
    world.LoadSceneNow("Hall");
    EXPECT_NE(world.Find("HallFloor"), nullptr);
    world.LoadSceneNow("First");
    EXPECT_NE(world.Find("One"), nullptr);
    const auto source = world.scenes().Find("Hall");
    ASSERT_TRUE(source.has_value());
    EXPECT_NE(source->origin.find("Hall.json"), std::string::npos);
    std::filesystem::remove_all(folder);
}

class SceneNameTest : public SceneTest, public ::testing::WithParamInterface<const char*> {};

// Each name goes through the lookup and both ways of loading. The frame afterwards would carry out
// a switch left waiting by the refused LoadScene.
TEST_P(SceneNameTest, UnknownOrMalformedNameIsRefusedAndChangesNothing) {
    const std::string name = GetParam();
    EXPECT_FALSE(world.scenes().Find(name).has_value());
    EXPECT_THROW(world.LoadScene(name), DataError);
    EXPECT_THROW(world.LoadSceneNow(name), DataError);
    world.Frame(kStep);
    EXPECT_EQ(world.activeSceneName(), "First");
    EXPECT_NE(world.Find("One"), nullptr);
    EXPECT_EQ(world.ObjectCount(), 1u);
}

// "Nowhere" is well formed but not registered; the others break the naming rule. The last one has
// 65 characters, six groups of ten and then five, one over the limit. No name generator is given,
// so the tests are numbered, as most of these values could not be part of a test name.
INSTANTIATE_TEST_SUITE_P(
    Names, SceneNameTest,
    ::testing::Values("Nowhere", "../First", "", "a/b", "First.json", "First ", "..", "/First", "C:\\First",
                      "%46irst", "a123456789b123456789c123456789d123456789e123456789f123456789g1234"));

// Tries the length limit from both sides: 64 characters pass, 65 do not. Letters, digits,
// underscore and hyphen are accepted, a dot is not.
TEST(SceneLibraryTest, ValidNames) {
    EXPECT_TRUE(SceneLibrary::IsValidName("Level_01-b"));
    EXPECT_TRUE(SceneLibrary::IsValidName(std::string(64, 'x')));
    EXPECT_FALSE(SceneLibrary::IsValidName(std::string(65, 'x')));
    EXPECT_FALSE(SceneLibrary::IsValidName("a.b"));
    EXPECT_FALSE(SceneLibrary::IsValidName(""));
}

}  // namespace
}  // namespace ew::test
