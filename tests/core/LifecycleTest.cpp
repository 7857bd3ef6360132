// Order of the lifecycle calls of components and of the steps of one frame.
#include "CoreTest.h"

namespace ew::test {
namespace {

// Waits before it writes, so starting it logs nothing, and then adds one line per frame without
// end. The line is taken by value because a coroutine keeps its parameters in its own frame, while
// a reference to the caller's temporary would dangle. The log is a plain pointer and must outlive
// the task.
Task EveryFrame(Log* log, std::string line) {
    for (;;) {
        co_await NextFrame();
        log->push_back(line);
    }
}

// Works like EveryFrame but resumes once per fixed step, so a frame with two fixed steps would add
// two lines.
Task EveryFixedStep(Log* log, std::string line) {
    for (;;) {
        co_await NextFixedStep();
        log->push_back(line);
    }
}

using LifecycleTest = CoreTest;

// Awake and OnEnable run object by object as each is made. In a frame the order is by step
// instead: both objects finish one step before either gets the next. Start belongs to the first
// frame only.
TEST_F(LifecycleTest, AwakeAndOnEnableAtOnceThenStartBeforeTheFirstUpdates) {
    Make("A");
    Make("B");
    EXPECT_EQ(log, (Log{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));
    log.clear();
    world.Frame(kStep);
    EXPECT_EQ(log, (Log{"A.Start", "B.Start", "A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update",
                        "A.LateUpdate", "B.LateUpdate"}));
    log.clear();
    world.Frame(kStep);
    EXPECT_EQ(
        log, (Log{"A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(LifecycleTest, OneFrameRunsItsStepsInTheDocumentedOrder) {
    // Adds the "system." lines to the log, so that the steps between the component calls can be
    // seen too.
    calls->phases = true;
    Recorder& a = Make("A");
    Recorder& b = Make("B");
    a.StartSequence(EveryFrame(&log, "A.sequence"));
    a.StartSequence(EveryFixedStep(&log, "A.fixedSequence"));
    // The first frame gets the Start calls out of the way, so the second shows the steady order.
    world.Frame(kStep);
    log.clear();
    // Destroying B this late shows two things at once: B still gets its LateUpdate, and OnDisable
    // and OnDestroy come after the render step.
    Once("A.LateUpdate", [&](Component&) { world.Destroy(b.gameObject()); });
    world.Frame(kStep);
    // Tasks that wait for a fixed step resume after both FixedUpdates; tasks that wait for a frame
    // resume after both Updates and before the first LateUpdate.
    EXPECT_EQ(log, (Log{"system.BeginFrame", "system.FixedStep", "A.FixedUpdate", "B.FixedUpdate",
                        "A.fixedSequence", "A.Update", "B.Update", "A.sequence", "system.AfterSequences",
                        "A.LateUpdate", "B.LateUpdate", "system.Render", "B.OnDisable", "B.OnDestroy"}));
}

// One row of the table below: frames calls of Frame(delta) at the given time scale must add up to
// fixedSteps steps in total, not per frame.
struct StepCase {
    const char* name;
    float delta;
    float timeScale;
    int frames;
    int fixedSteps;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class FixedStepTest : public CoreTest, public ::testing::WithParamInterface<StepCase> {};

// Time left over from one frame must carry into the next: a frame of 1/120 s gives no step by
// itself, but four of them give two. With a single Recorder in the world, the number of
// FixedUpdate lines equals the number of steps.
TEST_P(FixedStepTest, OneFixedUpdatePerSixtiethOfScaledTime) {
    const StepCase& c = GetParam();
    Make("A");
    world.time().SetTimeScale(c.timeScale);
    for (int i = 0; i < c.frames; ++i) world.Frame(c.delta);
    EXPECT_EQ(Only({"FixedUpdate"}).size(), static_cast<std::size_t>(c.fixedSteps));
    EXPECT_EQ(Only({"A.Update"}).size(),
              static_cast<std::size_t>(c.frames));  // Update runs at any time scale
    EXPECT_EQ(world.time().fixedStepCount(), static_cast<std::uint64_t>(c.fixedSteps));
}

// The expected steps are delta x timeScale x frames x 60: 0.05 s gives 3, four frames at half
// speed give 2, three at double speed give 6. The last row differs: one second would be 60 steps,
// but the cap of a third of a second leaves 20.
INSTANTIATE_TEST_SUITE_P(Steps, FixedStepTest,
                         ::testing::Values(StepCase{"OnePerSixtieth", 1.0f / 60.0f, 1, 3, 3},
                                           StepCase{"TwoPerDoubleFrame", 2.0f / 60.0f, 1, 3, 6},
                                           StepCase{"ThreePerTwentieth", 0.05f, 1, 1, 3},
                                           StepCase{"NoneAtTimeScaleZero", 1.0f / 60.0f, 0, 5, 0},
                                           StepCase{"OnePerTwoHalfFrames", 1.0f / 120.0f, 1, 4, 2},
                                           StepCase{"HalfSpeed", 1.0f / 60.0f, 0.5f, 4, 2},
                                           StepCase{"DoubleSpeed", 1.0f / 60.0f, 2, 3, 6},
                                           StepCase{"StallIsCappedAtAThirdOfASecond", 1.0f, 1, 1, 20}),
                         [](const ::testing::TestParamInfo<StepCase>& p) {
                             // The name becomes part of the test's name, where GoogleTest accepts
                             // letters and digits but no spaces, so the names in the table are
                             // single words.
                             return std::string(p.param.name);
                         });

// B wakes inside AddComponent, before "added" is logged, but gets neither Update nor LateUpdate in
// the frame that created it. Its Start comes at the beginning of the next frame, ahead of the
// first FixedUpdate.
TEST_F(LifecycleTest, ComponentAddedDuringUpdateWakesAtOnceAndStartsBeforeItsFirstUpdate) {
    Make("A");
    world.Frame(kStep);
    log.clear();
    Once("A.Update", [&](Component&) {
        world.CreateGameObject("B").AddComponent<Recorder>();
        log.push_back("added");
    });
    world.Frame(kStep);
    EXPECT_EQ(log, (Log{"A.FixedUpdate", "A.Update", "B.Awake", "B.OnEnable", "added", "A.LateUpdate"}));
    log.clear();
    world.Frame(kStep);
    EXPECT_EQ(log, (Log{"B.Start", "A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update", "A.LateUpdate",
                        "B.LateUpdate"}));
}

// A frame of 2/60 s holds two fixed steps. B is made in the first, started between the two, and so
// takes part in the second step and in the Update and LateUpdate of the same frame.
TEST_F(LifecycleTest, ComponentAddedDuringAFixedStepStartsBeforeTheNextFixedStep) {
    Make("A");
    world.Frame(kStep);
    log.clear();
    Once("A.FixedUpdate", [&](Component&) { world.CreateGameObject("B").AddComponent<Recorder>(); });
    world.Frame(2.0f / 60.0f);
    EXPECT_EQ(log, (Log{"A.FixedUpdate", "B.Awake", "B.OnEnable", "B.Start", "A.FixedUpdate", "B.FixedUpdate",
                        "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

// A component added to an inactive object gets no call, however many frames pass. Activation
// brings Awake and OnEnable at once, and Start with the next frame.
TEST_F(LifecycleTest, ObjectCreatedInactiveWakesWhenFirstActivated) {
    GameObject& go = world.CreateGameObject("C");
    go.SetActive(false);
    go.AddComponent<Recorder>();
    world.Frame(kStep);
    world.Frame(kStep);
    EXPECT_TRUE(log.empty());

    go.SetActive(true);
    EXPECT_EQ(log, (Log{"C.Awake", "C.OnEnable"}));
    log.clear();
    world.Frame(kStep);
    EXPECT_EQ(log, (Log{"C.Start", "C.FixedUpdate", "C.Update", "C.LateUpdate"}));

    log.clear();
    go.SetActive(false);
    go.SetActive(true);
    world.Frame(kStep);
    // The second activation repeats OnEnable only: Awake and Start run once in a component's life.
    EXPECT_EQ(log, (Log{"C.OnDisable", "C.OnEnable", "C.FixedUpdate", "C.Update", "C.LateUpdate"}));
}

// Q's own flag is on in the file, but its parent is off, so it has to wait for P and then wakes
// after it.
TEST_F(LifecycleTest, InactiveObjectFromAPrefabWakesOnlyWhenActivated) {
    const Prefab prefab = Prefab::FromText(
        R"({"objects": [{"name": "P", "active": false, "components": [{"type": "Recorder"}],
                         "children": [{"name": "Q", "components": [{"type": "Recorder"}]}]}]})",
        "inactive prefab", world.fileOptions());
    GameObject& p = world.Instantiate(prefab);
    world.Frame(kStep);
    EXPECT_TRUE(log.empty());
    p.SetActive(true);
    EXPECT_EQ(log, (Log{"P.Awake", "P.OnEnable", "Q.Awake", "Q.OnEnable"}));
}

// Awake depends on the object being active, not on the component being enabled. OnEnable, Start
// and the updates wait for the first SetEnabled(true), even though two frames have passed by then.
TEST_F(LifecycleTest, DisabledComponentIsAwokenButNeverEnabledOrUpdated) {
    const Prefab prefab = Prefab::FromText(
        R"({"objects": [{"name": "D", "components": [{"type": "Recorder", "enabled": false}]}]})",
        "disabled prefab", world.fileOptions());
    GameObject& d = world.Instantiate(prefab);
    world.Frame(kStep);
    world.Frame(kStep);
    EXPECT_EQ(log, (Log{"D.Awake"}));

    log.clear();
    d.GetComponent<Recorder>()->SetEnabled(true);
    EXPECT_EQ(log, (Log{"D.OnEnable"}));
    world.Frame(kStep);
    // Start runs in the frame after enabling; the D.OnEnable at the front is left from the check
    // above, as the log was not cleared.
    EXPECT_EQ(log, (Log{"D.OnEnable", "D.Start", "D.FixedUpdate", "D.Update", "D.LateUpdate"}));
}

// The frame between the two switches adds nothing to the log, and the missing A.Start after it
// shows that enabling again does not count as a first start.
TEST_F(LifecycleTest, DisablingAtRunTimeStopsUpdatesAndReenablingDoesNotStartAgain) {
    Recorder& a = Make("A");
    world.Frame(kStep);
    log.clear();
    a.SetEnabled(false);
    EXPECT_FALSE(a.isActiveAndEnabled());
    world.Frame(kStep);
    a.SetEnabled(true);
    world.Frame(kStep);
    EXPECT_EQ(log, (Log{"A.OnDisable", "A.OnEnable", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

// A still gets its LateUpdate after the Destroy call, because the destruction waits for the end of
// the frame.
TEST_F(LifecycleTest, DestroyedObjectGetsOnDisableThenOnDestroyAtTheEndOfTheFrame) {
    Recorder& a = Make("A");
    world.Frame(kStep);
    log.clear();
    Once("A.Update", [&](Component&) { world.Destroy(a.gameObject()); });
    world.Frame(kStep);
    EXPECT_EQ(log, (Log{"A.FixedUpdate", "A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
}

// Woken had its OnDisable when it was switched off, before the log was cleared, so OnDestroy is
// the one call still due. Sleeper was inactive when its Recorder was added and never woke, so its
// end is silent.
TEST_F(LifecycleTest, DestroyedInactiveObjectGetsOnDestroyOnlyIfItWasEverAwake) {
    Recorder& woken = Make("Woken");
    woken.gameObject().SetActive(false);
    GameObject& sleeper = world.CreateGameObject("Sleeper");
    sleeper.SetActive(false);
    sleeper.AddComponent<Recorder>();
    log.clear();
    world.Destroy(woken.gameObject());
    world.Destroy(sleeper);
    world.Frame(kStep);
    EXPECT_EQ(log, (Log{"Woken.OnDestroy"}));
}

TEST_F(LifecycleTest, WorldTeardownDisablesEverythingThenDestroysChildrenBeforeParents) {
    // Declared outside the block, because the world's destructor writes to it while the block
    // closes.
    Log teardown;
    {
        World local(registry);
        // The local world needs a CallLog of its own, and this one writes to teardown instead of
        // the fixture's log.
        local.AddSystem<CallLog>(teardown);
        GameObject& parent = local.CreateGameObject("P");
        local.CreateGameObject("C", &parent.transform()).AddComponent<Recorder>();
        parent.AddComponent<Recorder>();
        teardown.clear();
    }
    // Both components are disabled before either is destroyed, so an OnDestroy here never runs
    // while the other component is still enabled.
    EXPECT_EQ(teardown, (Log{"C.OnDisable", "P.OnDisable", "C.OnDestroy", "P.OnDestroy"}));
}

// The exception passes out of Frame to the caller, yet the world must not stay marked as inside a
// frame. The hook throws a single time, so the second frame runs through and logs its Update.
TEST_F(LifecycleTest, AHookThatThrowsEndsOnlyThatFrame) {
    Make("A");
    Once("A.Update", [](Component&) { throw std::runtime_error("boom"); });
    EXPECT_THROW(world.Frame(kStep), std::runtime_error);
    EXPECT_FALSE(world.inFrame());
    log.clear();
    world.Frame(kStep);
    EXPECT_EQ(Only({"A.Update"}), Log{"A.Update"});
}

}  // namespace
}  // namespace ew::test
