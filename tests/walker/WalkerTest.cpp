/*
 * Checks the walker's behaviour by building a small stage of boxes, putting a walker on it,
 * running frames of 1/60 second and reading back velocity, heading, animator parameters and the
 * list of requested sounds. A change of direction reaches the body one frame after the decision,
 * so several tests step once more before they read the velocity. A death can destroy the walker,
 * so tests that expect one keep it in a Handle, which turns false when the object is gone. The
 * fixture puts the static game state to Play before each test, and tests that need another state,
 * scene or versus link set it before they create the walker. Table-driven suites run one scenario
 * over rows of a case struct, with the expected outcome in the row.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WalkerFixture.h"
#include "classic/DieAnimation.h"
#include "classic/PlayerCharacter.h"
#include "foundation/VersusLink.h"
#include "platform/core/SceneFile.h"
#include "platform/core/ServiceSlot.h"

namespace ew::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Dir = PlayerManager::MOVE_DIR;

// Size of the world's gravity that the falling tests count on. They compare the gain in downward
// speed with this alone, or with this plus the walker's own 10.
constexpr float kGravity = 9.81f;

// Names table-driven cases by their `name` member.
struct CaseNamer {
    // Works for any case struct with a `name`. GoogleTest makes the name part of the full test
    // name, so it must be unique within its suite and free of spaces and punctuation.
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& p) const {
        return p.param.name;
    }
};

// Notes whether its object's collider touched an object of the given name.
class Touches : public Component {
public:
    // Must be set before the first contact; the collision callback compares against it.
    std::string other;
    // Latches: once true, later contacts with other objects leave it so, and it outlives the
    // touched object because it sits on the one that did the touching.
    bool touched = false;
    void OnCollisionEnter(const Collision& c) override { touched = touched || c.gameObject->name == other; }
};

using WalkerTest = WalkerFixture;

// --- walking and walls -------------------------------------------------------------------------

struct WallCase {
    const char* name;
    Vec3 center;
    Vec3 size;
    // Whether the wall check is expected to send the walker back to the left.
    bool turns;
};

class WalkerWallTest : public WalkerFixture, public ::testing::WithParamInterface<WallCase> {};

// Follows the order inside one step: heading and velocity are set from the current direction, then
// the wall check may flip that direction, and only the next step acts on the flip. The first block
// of checks therefore expects a walker still going right in every case, even where the direction
// already reads LEFT.
TEST_P(WalkerWallTest, TurnsAtAChestHighWallInTheStepThatSeesIt) {
    Ground();
    StageBox("Wall", GetParam().center, GetParam().size);
    WatchedWalker& walker = Walker({0, 0, 0});
    Step();
    // The step set its velocity to the right before the wall check turned it.
    EXPECT_NEAR(BodyOf(walker).velocity().x, 5, 1e-4);
    EXPECT_NEAR(Yaw(walker.transform()), 90, 1e-3);
    EXPECT_TRUE(AnimatorOf(walker).GetBool("Walk"));
    EXPECT_FALSE(AnimatorOf(walker).GetBool("Relax"));
    EXPECT_EQ(walker.MoveDirection(), GetParam().turns ? Dir::LEFT : Dir::RIGHT);
    Step();
    // The flipped direction has now reached the body: speed 5 with the sign of the direction, and
    // a heading of 90 or -90 degrees to match.
    EXPECT_NEAR(BodyOf(walker).velocity().x, GetParam().turns ? -5 : 5, 1e-4);
    EXPECT_NEAR(Yaw(walker.transform()), GetParam().turns ? -90 : 90, 1e-3);
}

// The near face is the centre minus half the width: 1.0 - 0.5 = 0.5, just 0.08 beyond the
// capsule's radius of 0.42, against 2.5 - 0.5 = 2.0 for the wall out of reach. The low obstacle
// has the same near face as the first wall but its top is at 0.6 + 0.6 = 1.2, so height alone
// decides that case.
INSTANTIATE_TEST_SUITE_P(
    Walls, WalkerWallTest,
    ::testing::Values(
        // Its face 0.5 ahead of the pivot, from the floor to well above the head.
        WallCase{"WallHalfAUnitAhead", {1.0f, 2, 0}, {1, 4, 4}, true},
        // Only as high as the walker's knees to hips: below the box of the wall check (1.4 to 2.2).
        WallCase{"LowObstacleBelowTheCheck", {1.0f, 0.6f, 0}, {1, 1.2f, 4}, false},
        // A wall further than 0.7 beyond the box's front.
        WallCase{"WallOutOfReach", {2.5f, 2, 0}, {1, 4, 4}, false}),
    CaseNamer{});

// There is no ground at all here, so the walker stays in the air throughout. The first step is
// left out of the measurement, and the fall is judged by the difference in speed.
TEST_F(WalkerTest, FallingAddsTenToGravityAndNoHorizontalVelocity) {
    WatchedWalker& walker = Walker({0, 10, 0});
    Step();
    const float before = BodyOf(walker).velocity().y;
    Step(30);
    const Vec3 v = BodyOf(walker).velocity();
    // Thirty frames are half a second, so the expected change is -(9.81 + 10) * 0.5 = -9.905.
    // Plain gravity would give only -4.905, far outside the tolerance.
    EXPECT_NEAR(v.y - before, -(kGravity + 10) * 30 * kFrame, 0.02f);
    EXPECT_FLOAT_EQ(v.x, 0);
    EXPECT_FLOAT_EQ(v.z, 0);
    EXPECT_EQ(walker.MoveDirection(), Dir::RIGHT);
    EXPECT_FALSE(AnimatorOf(walker).GetBool("Walk"));
    EXPECT_FALSE(AnimatorOf(walker).GetBool("Run"));
    EXPECT_TRUE(AnimatorOf(walker).GetBool("Relax"));
}

// The floor goes while the walker is walking on it, so this covers the change from grounded to
// falling, where the test above starts in the air.
TEST_F(WalkerTest, WalksOffTheEdgeWhenItsGroundBurnsAway) {
    GameObject& block = Ground();
    WatchedWalker& walker = Walker({0, 0, 0});
    Step(5);
    EXPECT_NEAR(BodyOf(walker).velocity().x, 5, 1e-4);
    world->Destroy(block);
    // These two frames let the floor disappear and the walker notice it, so that the baseline
    // speed is taken in free fall.
    Step(2);
    const float before = BodyOf(walker).velocity().y;
    Step(30);
    EXPECT_NEAR(BodyOf(walker).velocity().y - before, -(kGravity + 10) * 30 * kFrame, 0.02f);
    EXPECT_TRUE(AnimatorOf(walker).GetBool("Relax"));
}

// --- deadly tags -------------------------------------------------------------------------------

TEST_F(WalkerTest, TouchingTwoTrapsAtOncePlaysTheDeathSoundOnce) {
    Ground();
    // A Handle and not a reference, because the walker is expected to be destroyed before the last
    // checks.
    Handle<PlayerManager> walker = &Walker({0, 0, 0});
    // Lets the walker settle and its ragdoll load. A hard death before the ragdoll is there would
    // keep the walker for some frames, and the checks after the next single step would not hold.
    Step(2);
    // The two triggers span heights 0.75 to 1.25 and 1.25 to 1.75, both inside the capsule from 0
    // to 2.2, so both are entered in the same step.
    StageBox("Saw", {0, 1, 0}, {0.5f, 0.5f, 0.5f}, "Trap", true);
    StageBox("Knife", {0, 1.5f, 0}, {0.5f, 0.5f, 0.5f}, "Wepon", true);
    Step();
    EXPECT_EQ(Count("SE SE_Die 1"), 1);
    EXPECT_FALSE(walker) << "a hard death replaces the walker";
    EXPECT_NE(world->Find("Ragdoll"), nullptr);
    Step(5);
    // The triggers are still in place, so this also shows that nothing left behind by the death
    // sets off the sound again.
    EXPECT_EQ(Count("SE SE_Die 1"), 1);
}

TEST_F(WalkerTest, ATrapAfterTheGoalDoesNothing) {
    Ground();
    WatchedWalker& walker = Walker({0, 0, 0});
    Step(2);
    // Marks the walker as cleared without a goal on the stage. It has to come before the trap,
    // since the order of the two is what is tested.
    walker.TestIsClear();
    StageBox("Saw", {0, 1, 0}, {0.5f, 0.5f, 0.5f}, "Trap", true);
    Step(5);
    EXPECT_THAT(sounds, IsEmpty());
    EXPECT_FALSE(walker.IsGameOverGet());
    EXPECT_EQ(world->Find("Ragdoll"), nullptr);
    // Cleared: it stands facing the camera.
    EXPECT_NEAR(std::abs(Yaw(walker.transform())), 180, 1e-3);
    EXPECT_FALSE(AnimatorOf(walker).GetBool("Walk"));
}

struct CrateCase {
    const char* name;
    Vec3 start;
    Vec3 velocity;
    // Whether the walker is expected to be destroyed and replaced by its ragdoll.
    bool kills;
};

class WalkerCrateTest : public WalkerFixture, public ::testing::WithParamInterface<CrateCase> {};

// The walker is kept standing by MoveStatic so that only the crate's path differs between the
// cases. The falling crate has its underside at 2.5, 0.3 above the head, and the sliding one
// starts with its near face at 2.5, about 2.1 from the capsule. Both arrive well within the 60
// frames.
TEST_P(WalkerCrateTest, InteriorKillsOnlyWhenItComesFromAbove) {
    Ground();
    WatchedWalker& walker = Walker({0, 0, 0});
    walker.MoveStatic();
    Handle<PlayerManager> handle = &walker;
    Step(2);
    GameObject& crate = world->CreateGameObject("Crate");
    crate.tag = "Interior";
    crate.transform().SetPosition(GetParam().start);
    crate.AddComponent<BoxCollider>().size = {1, 1, 1};
    crate.AddComponent<Rigidbody>().SetVelocity(GetParam().velocity);
    Touches& touches = crate.AddComponent<Touches>();
    // The name is needed because the crate can also collide with the ground, which must not count
    // as a hit.
    touches.other = "Walker";
    Step(60);
    // Without this the case that expects survival would also pass if the crate stopped short of
    // the walker.
    ASSERT_TRUE(touches.touched);
    EXPECT_EQ(!handle, GetParam().kills);
    EXPECT_EQ(world->Find("Ragdoll") != nullptr, GetParam().kills);
    if (handle) {
        EXPECT_FALSE(handle->IsGameOverGet());
    }
    EXPECT_THAT(sounds, ::testing::Not(::testing::Contains("SE SE_Die 1"))) << "a crushing is silent";
}

INSTANTIATE_TEST_SUITE_P(Crates, WalkerCrateTest,
                         ::testing::Values(CrateCase{"LandingFromThreeAbove", {0, 3, 0}, {0, 0, 0}, true},
                                           CrateCase{
                                               "SlidingInAtTheSameHeight", {3, 0.5f, 0}, {-6, 0, 0}, false}),
                         CaseNamer{});

// --- the goal floor, the goal front and the goal -------------------------------------------------

struct FloorCase {
    const char* name;
    float goalX;
    GameManager::State state;
    Dir direction;
    // Signed speed along X: 5 is walking, 10 is running, negative is to the left.
    float speed;
};

class WalkerFloorTest : public WalkerFixture, public ::testing::WithParamInterface<FloorCase> {};

// The walker starts 0.5 above the floor so that it really lands on it; the fall takes about 14 of
// the 40 frames. The goal is an object with a tag and a position but no collider, so only where it
// lies can influence the walker, and running past it clears nothing.
TEST_P(WalkerFloorTest, LandingOnTheGoalFloorRunsTowardsTheGoal) {
    // Replaces the Play set by the fixture's constructor; the fixture's destructor resets the
    // state, so it does not leak into the next test.
    GameManager::state = GetParam().state;
    Ground(0, "Floor");
    GameObject& goal = world->CreateGameObject("Goal");
    goal.tag = "Goal";
    goal.transform().SetPosition({GetParam().goalX, 0, 4});
    WatchedWalker& walker = Walker({0, 0.5f, 0});
    Step(40);
    EXPECT_EQ(walker.MoveDirection(), GetParam().direction);
    EXPECT_NEAR(BodyOf(walker).velocity().x, GetParam().speed, 1e-4);
    const bool running = GetParam().state == GameManager::State::Play;
    EXPECT_EQ(AnimatorOf(walker).GetBool("Run"), running);
    EXPECT_EQ(AnimatorOf(walker).GetBool("Walk"), !running);
}

// A walker heads right by default, so the goal on the left proves the turn, while the goal on the
// right shows the change of speed without one.
INSTANTIATE_TEST_SUITE_P(
    Floors, WalkerFloorTest,
    ::testing::Values(FloorCase{"GoalToTheLeft", -5, GameManager::State::Play, Dir::LEFT, -10},
                      FloorCase{"GoalToTheRight", 5, GameManager::State::Play, Dir::RIGHT, 10},
                      // Outside play the floor is only ground.
                      FloorCase{"NotInPlay", -5, GameManager::State::Ready, Dir::RIGHT, 5}),
    CaseNamer{});

TEST_F(WalkerTest, TheGoalFrontTurnsItIntoTheSceneAndTheGoalClearsIt) {
    Ground();
    StageBox("GoalFront", {1.5f, 1, 0}, {0.5f, 2, 2}, "GoalFront", true);
    StageBox("Goal", {1, 1, 3}, {4, 2, 1}, "Goal", true);
    WatchedWalker& walker = Walker({0, 0, 0});
    // Steps until the turn happens and no further, so the checks below see the very frame of the
    // turn. The limit of 60 makes a missing turn a failure and not an endless loop; the capsule's
    // edge needs about 10 frames to reach the trigger at 1.25.
    for (int i = 0; i < 60 && walker.MoveDirection() != Dir::BACK; ++i) Step();
    ASSERT_EQ(walker.MoveDirection(), Dir::BACK);
    EXPECT_NEAR(Yaw(walker.transform()), 0, 1e-3);
    // An exact match: rotation is frozen but no position axis is, which leaves the body free to
    // move along Z.
    EXPECT_EQ(BodyOf(walker).constraints, RigidbodyConstraints::FreezeRotation);
    Step();
    const Vec3 v = BodyOf(walker).velocity();
    EXPECT_NEAR(v.x, 0, 1e-4);
    EXPECT_NEAR(v.y, 0, 1e-4);
    EXPECT_NEAR(v.z, 5, 1e-4);
    EXPECT_FALSE(walker.IsClearGet());

    // From z = 0 the capsule's front has about 2.1 to go to the goal's face at 2.5, roughly 25
    // frames at speed 5.
    for (int i = 0; i < 60 && !walker.IsClearGet(); ++i) Step();
    ASSERT_TRUE(walker.IsClearGet());
    // "Cast Spell" is a trigger, and GetBool tells whether it is set. The fixture's controller has
    // a single state and no transitions to use it up, so it can still be read here.
    EXPECT_TRUE(AnimatorOf(walker).GetBool("Cast Spell"));
    Step();
    EXPECT_NEAR(std::abs(Yaw(walker.transform())), 180, 1e-3);
    for (const char* p : {"Walk", "Run", "Relax"}) EXPECT_FALSE(AnimatorOf(walker).GetBool(p)) << p;
}

// --- Stopper -----------------------------------------------------------------------------------

// --- versus --------------------------------------------------------------------------------------

// The versus side as the walker sees it, with the player states it is told written down.
class FakeVersus : public VersusLink {
public:
    // Both answers hold for whichever object is asked about, so a test has one walker and sets
    // them before creating it.
    bool networked = false;
    bool mine = false;
    // Calls in the order they came, so comparing the whole list checks order and count as well as
    // content.
    std::vector<std::string> told;
    bool IsNetworked(const GameObject&) const override { return networked; }
    bool IsMine(const GameObject&) const override { return mine; }
    void SetPlayerEntryState(bool isEntry) override {
        told.push_back(isEntry ? "entry true" : "entry false");
    }
    void SetPlayerGoalState(bool isGoal) override { told.push_back(isGoal ? "goal true" : "goal false"); }
    void GhostScriptsOn(GameObject&) override { told.push_back("ghost"); }
};

struct VersusCase {
    const char* name;
    bool networked;
    bool mine;
    std::vector<std::string> told;  // as it becomes active, on the start stand, then at the goal
};

class WalkerVersusTest : public WalkerFixture, public ::testing::WithParamInterface<VersusCase> {
protected:
    // Runs after the fixture has built the world and before the test body creates the walker,
    // which asks for its versus side as it becomes active.
    void SetUp() override {
        versus.networked = GetParam().networked;
        versus.mine = GetParam().mine;
        ProvideService<VersusLink>(*world, &versus);
    }
    FakeVersus versus;
};

// The small gap of 0.05 makes the walker land on the "VS" floor, and it then walks right into the
// goal. Reaching the goal clears it in every case, offline too, so the cases differ only in what
// was told.
TEST_P(WalkerVersusTest, TheStartStandAndTheGoalPublishOnlyForTheOwnNetworkedWalker) {
    Ground(0, "VS");
    StageBox("Goal", {1.5f, 1, 0}, {0.5f, 2, 2}, "Goal", true);
    WatchedWalker& walker = Walker({0, 0.05f, 0});
    for (int i = 0; i < 60 && !walker.IsClearGet(); ++i) Step();
    ASSERT_TRUE(walker.IsClearGet());
    EXPECT_EQ(versus.told, GetParam().told);
}

// Being networked is enough to be stopped: the own walker and the opponent's copy both stand
// still, while offline the same floor is only ground. The first second covers the landing, and the
// distance is measured over the second one.
TEST_P(WalkerVersusTest, TheResultAreaStopsANetworkedWalkerForGood) {
    Ground(0, "Finish");
    WatchedWalker& walker = Walker({0, 0.05f, 0});
    Step(60);
    const float landed = walker.transform().position().x;
    Step(60);
    // A second on: a walking walker covers 5 units; a stopped one only slides out its last step.
    const float moved = walker.transform().position().x - landed;
    if (GetParam().networked) {
        EXPECT_LT(moved, 1.0f);
    } else {
        EXPECT_NEAR(moved, 5, 0.1f);
    }
}

// The own walker first resets both states as it becomes active, then reports the start stand and
// the goal. The fake only notes the ghost call and switches nothing off, so the opponent's copy
// still reaches the goal, and its list shows that it reported neither.
INSTANTIATE_TEST_SUITE_P(
    Versus, WalkerVersusTest,
    ::testing::Values(VersusCase{"Offline", false, false, {}},
                      VersusCase{
                          "OwnWalker", true, true, {"entry false", "goal false", "entry true", "goal true"}},
                      // A copy of the other player's walker speaks for nobody here.
                      VersusCase{"OpponentsWalker", true, false, {"ghost"}}),
    CaseNamer{});

// Stopper is set before the first step, so the walker never gets to set a velocity or a heading.
// The sideways speed of 3 must survive untouched, and half a second of falling adds 9.81 * 0.5 =
// 4.905 without the walker's extra 10.
TEST_F(WalkerTest, StopperLeavesTheBodyToPlainPhysics) {
    WatchedWalker& walker = Walker({0, 10, 0});
    walker.Stopper(true);
    BodyOf(walker).SetVelocity({3, 0, 0});
    Step();
    const float before = BodyOf(walker).velocity().y;
    Step(30);
    const Vec3 v = BodyOf(walker).velocity();
    EXPECT_NEAR(v.y - before, -kGravity * 30 * kFrame, 0.02f);
    EXPECT_FLOAT_EQ(v.x, 3);
    for (const char* p : {"Walk", "Run", "Relax"}) EXPECT_FALSE(AnimatorOf(walker).GetBool(p)) << p;
    EXPECT_NEAR(Yaw(walker.transform()), 0, 1e-3) << "not turned either";
}

TEST_F(WalkerTest, AWalkerPlacedWithStopperStandsUntilReleased) {
    Ground();
    WatchedWalker& walker = Walker({0, 0, 0});
    walker.Stopper(true);
    // A walker that was not stopped would have covered about 5 units in this second.
    Step(60);
    EXPECT_NEAR(walker.transform().position().x, 0, 1e-3);
    EXPECT_FALSE(AnimatorOf(walker).GetBool("Walk"));
    walker.Stopper(false);
    Step(2);
    EXPECT_NEAR(BodyOf(walker).velocity().x, 5, 1e-4);
    EXPECT_TRUE(AnimatorOf(walker).GetBool("Walk"));
}

// --- the death reaction ------------------------------------------------------------------------

struct DeathCase {
    const char* name;
    // The number handed to IsGameOverSet: 1 is a soft death, 2 a hard one, and 3 stands for a
    // number with no reaction of its own beyond the voice line.
    short no;
    bool airborne;
    bool ragdoll;
    bool dieTrigger;
};

class WalkerDeathTest : public WalkerFixture, public ::testing::WithParamInterface<DeathCase> {};

// Every row gets the voice stop and a death line. The row then decides whether the walker is
// replaced by its ragdoll or stays as a frozen body, with or without the fall animation.
TEST_P(WalkerDeathTest, GameOverAnimFallsOverOrBreaksIntoTheRagdoll) {
    world->CreateGameObject("Voices").AddComponent<TestVoices>();
    GameObject& stage = world->CreateGameObject("Stage");
    // The parent is off the origin on purpose: a ragdoll placed by mixing up local and world
    // position would be about 2.24 units from where the walker died, far beyond the tolerance of
    // 0.05.
    stage.transform().SetPosition({2, 0, 1});
    Ground();
    const Vec3 feet = GetParam().airborne ? Vec3(1, 5, 0) : Vec3(1, 0, 0);
    WatchedWalker& walker = Walker(feet, &stage.transform());
    walker.MoveStatic();
    BodyOf(walker).useGravity = false;  // an airborne walker hovers, so where it died is known
    Handle<PlayerManager> handle = &walker;
    Step(2);
    const Vec3 diedAt = walker.transform().position();
    // Only sets the death; the reaction follows in the next step.
    walker.IsGameOverSet(GetParam().no);
    Step();

    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0], "STOP");
    EXPECT_THAT(sounds[1], ::testing::MatchesRegex("VOICE die_[123] 0.7"));
    // Looking it up by path also checks that the ragdoll hangs under the walker's former parent.
    GameObject* ragdoll = world->Find("Stage/Ragdoll");
    EXPECT_EQ(ragdoll != nullptr, GetParam().ragdoll);
    EXPECT_EQ(!handle, GetParam().ragdoll);
    if (ragdoll) {
        const Vec3 p = ragdoll->transform().position();
        EXPECT_NEAR(glm::distance(p, diedAt), 0, 0.05f);
        // The absolute value is needed because a quaternion and its negative are the same
        // rotation, so w may be 1 or -1.
        EXPECT_NEAR(std::abs(ragdoll->transform().rotation().w), 1, 1e-6) << "unrotated";
    }
    // Only a walker that was not replaced can be looked at. It must be held in place and must not
    // react again in later frames.
    if (handle) {
        EXPECT_EQ(AnimatorOf(*handle).GetBool("Die"), GetParam().dieTrigger);
        EXPECT_TRUE(BodyOf(*handle).isKinematic);
        Step(3);
        EXPECT_EQ(sounds.size(), 2u) << "the reaction runs once";
        EXPECT_NEAR(glm::length(BodyOf(*handle).velocity()), 0, 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(Deaths, WalkerDeathTest,
                         ::testing::Values(DeathCase{"SoftOnTheGroundFallsOver", 1, false, false, true},
                                           DeathCase{"SoftInTheAirBreaks", 1, true, true, false},
                                           DeathCase{"HardBreaks", 2, false, true, false},
                                           DeathCase{"OtherNumbersOnlySpeak", 3, false, false, false}),
                         CaseNamer{});

// No frame runs between creating the walker and killing it, so its ragdoll is still loading at the
// first step. The walker has to bridge that time; destroying it at once would leave nothing to
// see.
TEST_F(WalkerTest, ADeathBeforeTheRagdollHasLoadedShowsItOnArrival) {
    Ground();
    Handle<PlayerManager> walker = &Walker({0, 0, 0});
    walker->IsGameOverSet(2);
    Step();
    EXPECT_TRUE(walker) << "held until its ragdoll is there";
    for (int i = 0; i < 3 && walker; ++i) Step();
    EXPECT_FALSE(walker);
    EXPECT_NE(world->Find("Ragdoll"), nullptr);
}

// --- voices and scenes -------------------------------------------------------------------------

TEST_F(WalkerTest, InClassicItSaysAWalkLineAtMostEveryNineSeconds) {
    world->scenes().AddBuiltin("Classic", R"({"format": 1, "objects": []})");
    // Loaded before anything is created, because a scene load removes the ordinary objects of the
    // world.
    world->LoadSceneNow("Classic");
    world->CreateGameObject("Voices").AddComponent<TestVoices>();
    Ground();
    // Standing still keeps it on the floor, which reaches only 20 units to each side: at speed 5
    // it would be over the edge after four seconds.
    Walker({0, 0, 0}).MoveStatic();
    // 538 frames, two short of the first nine-second mark, so silence is certain here.
    Step(9 * 60 - 2);
    EXPECT_THAT(sounds, IsEmpty());
    // Brings the total to 538 + 4862 = 5400 frames, or 90 seconds. A chance need not give a line,
    // so the count is checked as a range from 1 to 10.
    Step(81 * 60 + 2);  // ten chances in all
    ASSERT_GE(sounds.size(), 1u);
    EXPECT_LE(sounds.size(), 10u);
    for (const std::string& s : sounds) EXPECT_THAT(s, ::testing::MatchesRegex("VOICE walk_[12] 0.7"));
}

// No MoveStatic or Stopper is used, so it is the scene that keeps the walker standing. Ten seconds
// are enough to pass the nine-second mark at which a walk line could come in "Classic".
TEST_F(WalkerTest, InTheClosetItOnlyStands) {
    world->scenes().AddBuiltin("Cloak", R"({"format": 1, "objects": []})");
    world->LoadSceneNow("Cloak");
    world->CreateGameObject("Voices").AddComponent<TestVoices>();
    Ground();
    WatchedWalker& walker = Walker({0, 0, 0});
    Step(10 * 60);
    EXPECT_THAT(sounds, IsEmpty());
    EXPECT_NEAR(walker.transform().position().x, 0, 1e-3);
    EXPECT_FALSE(AnimatorOf(walker).GetBool("Walk"));
}

// Calls the event handler directly, with no frames run, so the list holds just what the events
// asked for. Three events give four entries because the clear line first stops the current voice.
// An unknown event name is answered with false.
TEST_F(WalkerTest, AnimationEventsPlayTheStepSoundAndTheLines) {
    world->CreateGameObject("Voices").AddComponent<TestVoices>();
    WatchedWalker& walker = Walker({0, 0, 0});
    for (const char* e : {"PlayWalkStepSE", "PlayRunVoice", "PlayClearVoice"})
        EXPECT_TRUE(walker.OnAnimationEvent(e, {})) << e;
    EXPECT_FALSE(walker.OnAnimationEvent("Unknown", {}));
    ASSERT_EQ(sounds.size(), 4u);
    EXPECT_EQ(sounds[0], "SE SE_Footsteps 0.25");
    EXPECT_THAT(sounds[1], ::testing::MatchesRegex("VOICE run_[123] 0.7"));
    EXPECT_EQ(sounds[2], "STOP") << "the clear line cuts the one playing";
    EXPECT_THAT(sounds[3], ::testing::MatchesRegex("VOICE clear_[123] 0.7"));
    sounds.clear();
    walker.PlayLiftVoice();
    EXPECT_THAT(sounds, ElementsAre("STOP", ::testing::MatchesRegex("VOICE lifting_[12] 0.7")));
}

// No object in this world carries voice clips, and the request is dropped without a sound entry.
TEST_F(WalkerTest, WithoutAVoiceMapNothingIsSaid) {
    WatchedWalker& walker = Walker({0, 0, 0});
    walker.PlayRunVoice();
    EXPECT_THAT(sounds, IsEmpty());
}

// --- data and the small components -------------------------------------------------------------

TEST_F(WalkerTest, PrefabDataSetsTheLayerTheRagdollAndTheVoiceSet) {
    // The prefab gives the layer and the voice set by name. "Stage" is layer 8, so the mask
    // becomes 1 << 8 = 256. A voice set that does not exist is refused while the text is read,
    // before anything is instantiated.
    const Prefab prefab = Prefab::FromText(R"({"format": 1, "objects": [{"name": "Walker", "components": [
        {"type": "PlayerManager", "stageLayer": ["Stage"], "playerRagdoll": "Test/Ragdoll", "voiceType": "F_02"}]}]})",
                                           "walker.json", world->fileOptions());
    PlayerManager* walker = world->Instantiate(prefab).GetComponent<PlayerManager>();
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->stageLayer.bits, 1u << kStageLayer);
    EXPECT_EQ(walker->playerRagdoll.key, kRagdollKey);
    EXPECT_EQ(walker->voiceType, Voice::VoiceType::F_02);
    EXPECT_THROW(Prefab::FromText(R"({"format": 1, "objects": [{"name": "Walker", "components": [
        {"type": "PlayerManager", "voiceType": "F_05"}]}]})",
                                  "bad.json", world->fileOptions()),
                 DataError);
}

TEST_F(WalkerTest, DieAnimationSetsTheDieTriggerWhenCreated) {
    GameObject& model = world->CreateGameObject("Model");
    Animator& animator = model.AddComponent<Animator>();
    animator.Setup(WalkerController(), WalkerClips());
    EXPECT_FALSE(animator.GetBool("Die"));
    // No step follows: the trigger must be set as soon as the component is added, so the Animator
    // has to be on the object and set up first.
    model.AddComponent<DieAnimation>();
    EXPECT_TRUE(animator.GetBool("Die"));
}

// The second object is the control: it shows that the load really clears the world and that the
// component is what keeps the first.
TEST_F(WalkerTest, PlayerCharacterKeepsItsObjectAcrossSceneLoads) {
    world->CreateGameObject("Kept").AddComponent<PlayerCharacter>();
    world->CreateGameObject("Left");
    world->LoadSceneNow("Empty");
    EXPECT_NE(world->Find("Kept"), nullptr);
    EXPECT_EQ(world->Find("Left"), nullptr);
}

}  // namespace
}  // namespace ew::test
