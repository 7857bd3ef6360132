/*
 * Drives an Animator on the fixture's walker frame by frame and checks its states, cross-fades,
 * triggers, exit times, events and log messages. A test hands Make a controller in JSON and the
 * clips it names, sets parameters between frames, and lets the next frame advance the time, take a
 * transition, pose "Body" and fire events. Many clips hold "Body" still at a place of their own,
 * so its position tells how far a fade has come. A transition's fade shows nothing of its
 * destination on the frame it begins, so it ends one frame later than its duration divided by the
 * step suggests.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AnimFixture.h"
#include "support/MathAsserts.h"

namespace ew::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Idle stands "Body" at the origin, facing 0; Walk holds it at x 10, turned 90 degrees.
std::vector<AnimationClip> IdleAndWalk() {
    AnimationClip idle = MoveClip("IdleClip", {0, 0, 0}, {0, 0, 0});
    // A single key holds its value at every time, so the facing is constant while the state plays.
    // Idle needs this channel too, as the fade blends the rotation between the two states.
    idle.channels.push_back(
        Channel("Body", AnimatedProperty::Rotation, {0}, {AnimationClip::FromQuat(YawQuat(0))}));
    AnimationClip walk = MoveClip("WalkClip", {10, 0, 0}, {10, 0, 0});
    walk.channels.push_back(
        Channel("Body", AnimatedProperty::Rotation, {0}, {AnimationClip::FromQuat(YawQuat(90))}));
    return {idle, walk};
}

// One bool drives both directions. At steps of 0.1 s a fade of 0.2 s takes three frames: start,
// half, done.
constexpr const char* kIdleWalk = R"({
  "parameters": [{"name": "Walk", "type": "bool"}],
  "states": [{"name": "Idle", "clip": "IdleClip"}, {"name": "Walk", "clip": "WalkClip"}],
  "transitions": [
    {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walk", "mode": "true"}], "duration": 0.2},
    {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Walk", "mode": "false"}], "duration": 0.2}]})";

using AnimatorTest = AnimFixture;

// The frames are counted one by one, because the current state stays Idle during the whole fade
// and changes to Walk on the frame that completes it.
TEST_F(AnimatorTest, BoolSwitchesStatesAndCrossFadesThePoses) {
    Animator& a = Make(kIdleWalk, IdleAndWalk());
    Run(0.1f, 0.1f);
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Idle"));
    a.SetBool("Walk", true);
    EXPECT_TRUE(a.GetBool("Walk"));

    Run(0.1f, 0.1f);  // the fade starts: nothing of Walk shows yet
    EXPECT_TRUE(a.IsInTransition());
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Idle"));
    EXPECT_TRUE(a.GetNextStateInfo().IsName("Walk"));
    ExpectNear(BodyPosition(), {0, 0, 0});

    Run(0.1f, 0.1f);  // halfway through the 0.2 s fade
    ExpectNear(BodyPosition(), {5, 0, 0}, 1e-4f);
    EXPECT_NEAR(YawOf(body.transform().localRotation()), 45.0f, 0.01f);

    Run(0.1f, 0.1f);
    EXPECT_FALSE(a.IsInTransition());
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Walk"));
    ExpectNear(BodyPosition(), {10, 0, 0});
    EXPECT_NEAR(YawOf(body.transform().localRotation()), 90.0f, 0.01f);

    a.SetBool("Walk", false);
    // Three frames carry the fade back from start to end; after two it would still be halfway, at
    // x 5.
    Run(0.3f, 0.1f);
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Idle"));
    ExpectNear(BodyPosition(), {0, 0, 0});
}

// Neither transition has a duration, so the state changes within one frame and no fade is seen.
// Attack has no transition on the trigger, which lets a trigger set during the attack stay
// pending.
constexpr const char* kAttack = R"({
  "parameters": [{"name": "Attack", "type": "trigger"}],
  "states": [{"name": "Idle", "clip": "IdleClip"}, {"name": "Attack", "clip": "AttackClip", "loop": false}],
  "transitions": [
    {"from": "Idle", "to": "Attack", "conditions": [{"parameter": "Attack", "mode": "trigger"}]},
    {"from": "Attack", "to": "Idle", "exitTime": 1}]})";

std::vector<AnimationClip> IdleAndAttack() {
    return {MoveClip("IdleClip", {0, 0, 0}, {0, 0, 0}),
            MoveClip("AttackClip", {0, 0, 0}, {0, 0, 2}, 0.5f, false)};
}

// Counts the frames on which the state changes to the named one.
int EntriesInto(World& world, Animator& a, const std::string& state, int frames, float step) {
    int entries = 0;
    bool inside = a.GetCurrentStateInfo().IsName(state);
    for (int i = 0; i < frames; ++i) {
        world.Frame(step);
        const bool now = a.GetCurrentStateInfo().IsName(state);
        if (now && !inside) ++entries;
        inside = now;
    }
    return entries;
}

TEST_F(AnimatorTest, TriggerFiresOnceAndIsConsumed) {
    Animator& a = Make(kAttack, IdleAndAttack());
    a.SetTrigger("Attack");
    // GetBool also reads a trigger: true while it is set, false once a transition has used it.
    EXPECT_TRUE(a.GetBool("Attack"));
    world->Frame(kStep);
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Attack"));
    EXPECT_FALSE(a.GetBool("Attack"));
    // Attack (0.5 s) plays out, returns to Idle and is not entered again.
    EXPECT_EQ(EntriesInto(*world, a, "Attack", 12, kStep), 0);
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Idle"));
}

TEST_F(AnimatorTest, ResetTriggerCancelsItAndAnUnusedTriggerWaitsForATransition) {
    Animator& a = Make(kAttack, IdleAndAttack());
    a.SetTrigger("Attack");
    a.ResetTrigger("Attack");
    EXPECT_EQ(EntriesInto(*world, a, "Attack", 4, kStep), 0);

    a.SetTrigger("Attack");
    world->Frame(kStep);
    ASSERT_TRUE(a.GetCurrentStateInfo().IsName("Attack"));
    a.SetTrigger("Attack");  // no transition of Attack uses it: it stays set for Idle
    // Four frames are enough for the attack to end after 0.5 s and for Idle to take the waiting
    // trigger. The count of 1 also shows that Idle was seen on a frame in between.
    EXPECT_EQ(EntriesInto(*world, a, "Attack", 4, kStep), 1);
    EXPECT_FALSE(a.GetBool("Attack"));
}

// The shape of an enemy's controller: a looping walk, an attack from any state on a trigger with
// a short fade in, and a fade out to Idle at the attack's end.
constexpr const char* kWalkAndAttack = R"({
  "parameters": [{"name": "Walk", "type": "bool", "default": true}, {"name": "Attack", "type": "trigger"}],
  "states": [{"name": "Idle", "clip": "IdleClip", "loop": true}, {"name": "Walk", "clip": "WalkClip", "loop": true},
             {"name": "Attack", "clip": "AttackClip", "loop": false}],
  "defaultState": "Walk",
  "transitions": [
    {"from": "Any", "to": "Attack", "conditions": [{"parameter": "Attack", "mode": "trigger"}], "duration": 0.1, "interrupt": true},
    {"from": "Attack", "to": "Idle", "exitTime": 1, "duration": 0.2, "interrupt": true}]})";

// Follows the active state, which is what game code can ask for to know whether an attack is still
// going on. It names Attack as soon as the trigger is set, and still names Attack while the fade
// on the exit time leads to Idle, where a fade on a condition would already give the destination.
TEST_F(AnimatorTest, TheActiveStateIsTheAttackFromItsTriggerUntilItHasPlayedOut) {
    Animator& a = Make(kWalkAndAttack, {MoveClip("IdleClip", {0, 0, 0}, {0, 0, 0}),
                                        MoveClip("WalkClip", {0, 0, 0}, {1, 0, 0}),
                                        MoveClip("AttackClip", {0, 0, 0}, {0, 0, 2}, 0.5f, false)});
    // A power of two, so the times add up exactly: one frame is 0.25 of the 0.5 s attack.
    constexpr float kFrame = 0.125f;
    // 20 frames, which bring the 1 s walk to a normalised time of 2.5. Code that took the current
    // state for the attack would find it finished before it had begun.
    Run(2.5f, kFrame);  // the walk has looped past a normalised time of 2
    a.SetTrigger("Attack");
    a.SetBool("Walk", false);
    // Asked in the same step as the trigger: the walk still plays, long past 1.
    EXPECT_GT(a.GetCurrentStateInfo().normalizedTime, 1.0f);
    std::vector<std::pair<std::string, float>> seen{
        {a.GetActiveStateInfo().name, a.GetActiveStateInfo().normalizedTime}};
    for (int i = 0; i < 7; ++i) {
        world->Frame(kFrame);
        seen.emplace_back(a.GetActiveStateInfo().name, a.GetActiveStateInfo().normalizedTime);
    }
    using P = std::pair<std::string, float>;
    // The fade out lasts 0.2 s, so it is not over after one frame of 0.125 s but is after two.
    // Idle then stands at 0.25 because its time runs from the start of the fade and not from its
    // end.
    EXPECT_THAT(seen, ElementsAre(P{"Attack", 0.0f},   // the trigger is set, not yet taken
                                  P{"Attack", 0.0f},   // the fade in has begun; Walk is faded out
                                  P{"Attack", 0.25f},  // the fade in is over
                                  P{"Attack", 0.5f}, P{"Attack", 0.75f},
                                  P{"Attack", 1.0f},   // exit time: the fade out to Idle begins
                                  P{"Attack", 1.25f},  // still fading out: played out
                                  P{"Idle", 0.25f}));  // the fade out is over
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Idle"));
}

// The counterpart of the test above: here the state being faded in is the active one, although the
// current state is still the one being left.
TEST_F(AnimatorTest, DuringAFadeOnAConditionOrFromCodeTheActiveStateIsTheDestination) {
    Animator& a = Make(kIdleWalk, IdleAndWalk());
    a.SetBool("Walk", true);
    EXPECT_TRUE(a.GetActiveStateInfo().IsName("Walk"));  // the bool is set, not yet taken
    Run(0.1f, 0.1f);
    ASSERT_TRUE(a.IsInTransition());
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Idle"));
    EXPECT_TRUE(a.GetActiveStateInfo().IsName("Walk"));
    Run(0.2f, 0.1f);
    a.CrossFade("Idle", 1);
    Run(0.1f, 0.1f);
    // Idle -> Walk holds ("Walk" is still true) but may not interrupt the fade started from code.
    EXPECT_TRUE(a.GetActiveStateInfo().IsName("Idle"));
    // The fade was started before the frame, so the frame's 0.1 s counts in full. A fade that a
    // condition starts during a frame would still have its destination at 0.
    EXPECT_FLOAT_EQ(a.GetActiveStateInfo().normalizedTime, 0.1f);
}

// A transition with an exit time and, if conditionAt is not negative, a condition too. The clip is
// 1 s long, so exit times in passes of the clip equal seconds.
struct ExitCase {
    const char* name;
    bool loop;
    float exitTime;
    float conditionAt;  // seconds at which "Go" is set; < 0: the transition has no condition
    float leavesAt;     // seconds of playing after which the state is "Next"
};

class ExitTimeTest : public AnimFixture, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitTimeTest, LeavesWhenTheExitTimeIsReached) {
    const ExitCase& c = GetParam();
    // Goes straight after the exit time's number in the JSON, so it brings its own leading comma;
    // without a condition it is empty.
    const std::string conditions =
        c.conditionAt < 0 ? "" : R"(, "conditions": [{"parameter": "Go", "mode": "true"}])";
    Animator& a = Make(R"({"parameters": [{"name": "Go", "type": "bool"}],
        "states": [{"name": "First", "clip": "Clip", "loop": )" +
                           std::string(c.loop ? "true" : "false") +
                           R"(}, {"name": "Next", "clip": "Clip"}],
        "transitions": [{"from": "First", "to": "Next", "exitTime": )" +
                           std::to_string(c.exitTime) + conditions + "}]}",
                       {MoveClip("Clip", {0, 0, 0}, {1, 0, 0}, 1, c.loop)});
    // Stays -1 if "Next" is not reached within 16 frames (4 s), and the comparison at the end then
    // fails.
    float left = -1;
    for (int frame = 1; frame <= 16 && left < 0; ++frame) {
        // Frame n covers the time from (n - 1) * 0.25 to n * 0.25, so "Go" is set before the frame
        // that starts at conditionAt. With 1.25 that is frame 6, which ends at 1.5.
        if (c.conditionAt >= 0 && (frame - 1) * kStep >= c.conditionAt) a.SetBool("Go", true);
        world->Frame(kStep);
        if (a.GetCurrentStateInfo().IsName("Next")) left = static_cast<float>(frame) * kStep;
    }
    EXPECT_FLOAT_EQ(left, c.leavesAt);
}

// Without looping, an exit time once passed stays met: with exit 0.5 and the condition at 1.25,
// the state leaves on the next frame, at 1.5. With looping, an exit time below 1 is a point in
// each pass: a condition at 0.75 has missed 0.5 and waits for 1.5. An exit time of 2 counts whole
// passes and is not wrapped, and one of 0 is met on the first frame instead of after a full pass.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExitTimeTest,
    ::testing::Values(ExitCase{"OnceClipEnds", false, 1.0f, -1, 1.0f},
                      ExitCase{"NonLoopingWaitsForCondition", false, 0.5f, 1.25f, 1.5f},
                      ExitCase{"LoopingAtTheExitPoint", true, 0.5f, 0.0f, 0.5f},
                      ExitCase{"LoopingConditionLateWaitsForTheNextPass", true, 0.5f, 0.75f, 1.5f},
                      ExitCase{"LoopingExitTimeAboveOne", true, 2.0f, -1, 2.0f},
                      ExitCase{"LoopingExitAtTheStart", true, 0.0f, 0.0f, 0.25f}),
    [](const ::testing::TestParamInfo<ExitCase>& p) { return std::string(p.param.name); });

// The normalised time expected is seconds * animatorSpeed * stateSpeed, as the clip lasts 1 s:
// 0.75 s at animator speed 2 gives 1.5, and the wrapped pose stands at x 0.5.
struct TimeCase {
    const char* name;
    bool loop;
    float animatorSpeed;
    float stateSpeed;
    float seconds;
    float normalized;
    float bodyX;  // the clip moves Body from x 0 to 1 over 1 s
};

class NormalizedTimeTest : public AnimFixture, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(NormalizedTimeTest, GrowsPastOneWhileThePoseWrapsOrHolds) {
    const TimeCase& c = GetParam();
    // The state has no "loop" of its own, so the clip's setting decides whether the pose wraps or
    // holds.
    Animator& a = Make(
        R"({"states": [{"name": "Walk", "clip": "Clip", "speed": )" + std::to_string(c.stateSpeed) + "}]}",
        {MoveClip("Clip", {0, 0, 0}, {1, 0, 0}, 1, c.loop)});
    a.speed = c.animatorSpeed;
    Run(c.seconds);
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().normalizedTime, c.normalized);
    EXPECT_NEAR(BodyPosition().x, c.bodyX, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, NormalizedTimeTest,
                         ::testing::Values(TimeCase{"LoopingWraps", true, 1, 1, 2.5f, 2.5f, 0.5f},
                                           TimeCase{"NonLoopingHolds", false, 1, 1, 2.5f, 2.5f, 1.0f},
                                           TimeCase{"AnimatorSpeed", true, 2, 1, 0.75f, 1.5f, 0.5f},
                                           TimeCase{"StateSpeed", true, 1, 0.5f, 1.5f, 0.75f, 0.75f},
                                           TimeCase{"SpeedZeroPauses", true, 0, 1, 1.0f, 0.0f, 0.0f}),
                         [](const ::testing::TestParamInfo<TimeCase>& p) {
                             return std::string(p.param.name);
                         });

// Walk loops over 1 s with a clip event at 0 and controller events at 0.25 and 0.75.
struct EventsFixture : AnimFixture {
    // stepEventTime moves the first Step event, so that a test can place it after the start of a
    // fade.
    Animator& MakeWalker(float stepEventTime = 0.25f) {
        recorder.handles = {"Loop", "Step", "Blink"};
        AnimationClip walk = MoveClip("WalkClip", {0, 0, 0}, {1, 0, 0});
        walk.events.push_back({0.0f, "Loop", {}});
        return Make(R"({"parameters": [{"name": "Walk", "type": "bool", "default": true}],
            "states": [{"name": "Walk", "clip": "WalkClip", "loop": true}, {"name": "Idle", "clip": "IdleClip", "loop": true}],
            "transitions": [{"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Walk", "mode": "false"}], "duration": 0.5}],
            "events": {"WalkClip": [{"time": )" +
                        std::to_string(stepEventTime) +
                        R"(, "function": "Step", "int": 1, "string": "left", "float": 0.5},
                                    {"time": 0.75, "function": "Step", "int": 2}],
                       "IdleClip": [{"time": 0.1, "function": "Blink"}]}})",
                    {walk, MoveClip("IdleClip", {0, 0, 0}, {0, 0, 0})});
    }
    // Adds the integer argument to the name, which tells the two Step events apart: "Step1" and
    // "Step2". Loop carries an empty argument and reads "Loop0".
    std::vector<std::string> Calls() const {
        std::vector<std::string> out;
        for (const auto& c : recorder.calls) out.push_back(c.function + std::to_string(c.arg.intValue));
        return out;
    }
    // Set up after the base fixture's members, so the walker already exists. It sits on the same
    // object as the animator.
    EventRecorder& recorder = walker.AddComponent<EventRecorder>();
};

TEST_F(EventsFixture, FireOncePerPassIncludingAcrossTheWrap) {
    MakeWalker();
    Run(2.0f);
    // Frames of 0.25 s: the clip start fires at 0 and at each wrap, 0.25 and 0.75 once per pass.
    ASSERT_THAT(Calls(), ElementsAre("Loop0", "Step1", "Step2", "Loop0", "Step1", "Step2", "Loop0"));
    // Index 1 is the first Step, after the Loop at time 0.
    EXPECT_EQ(recorder.calls[1].arg, (AnimationEventArg{"left", 0.5f, 1}));
}

// The steps are multiples of 1/16 s, so the sums are exact and the second one lands on 1.0 itself.
// An event right on the end of a step belongs to that step, and the following one must not fire it
// again.
TEST_F(EventsFixture, AStepOverTheWrapFiresBothSidesInOrder) {
    MakeWalker();
    Run(0.5f);
    world->Frame(0.1875f);  // to 0.6875
    recorder.calls.clear();
    world->Frame(0.3125f);  // to 1.0: 0.75 and the wrap in one step
    EXPECT_THAT(Calls(), ElementsAre("Step2", "Loop0"));
    world->Frame(0.3125f);  // to 1.3125: the wrap does not fire again
    EXPECT_THAT(Calls(), ElementsAre("Step2", "Loop0", "Step1"));
}

TEST_F(EventsFixture, EventsOfAStateBeingFadedOutDoNotFire) {
    // At 0.6 both Step events lie after 0.5, where the fade begins. At the usual 0.25 the first
    // would have fired before the fade and shown nothing.
    Animator& a = MakeWalker(0.6f);
    Run(0.25f);
    recorder.calls.clear();
    a.SetBool("Walk", false);
    // The frame first advances Walk from 0.25 to 0.5 and then starts the fade, so no event of Walk
    // lies in between.
    Run(0.25f);  // Walk reaches 0.5 and the 0.5 s fade to Idle begins
    ASSERT_TRUE(a.IsInTransition());
    Run(0.5f);  // Walk passes 0.6 and 0.75 while fading out; Idle passes 0.1
    EXPECT_FALSE(a.IsInTransition());
    EXPECT_THAT(recorder.Names(), ElementsAre("Blink"));
}

// The frames keep coming with their 0.25 s, but at time scale 0 no game time passes. After the
// pause, play goes on from 0.5 to 0.75, so Step2 is the one event due; the start event must not
// come again.
TEST_F(EventsFixture, TimeScaleZeroFreezesTimePoseAndEvents) {
    Animator& a = MakeWalker();
    Run(0.5f);
    const float before = a.GetCurrentStateInfo().normalizedTime;
    const Vec3 pose = BodyPosition();
    recorder.calls.clear();
    world->time().SetTimeScale(0);
    Run(2.0f);
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().normalizedTime, before);
    ExpectNear(BodyPosition(), pose);
    EXPECT_THAT(recorder.calls, IsEmpty());
    world->time().SetTimeScale(1);
    Run(0.25f);
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().normalizedTime, before + 0.25f);
    EXPECT_THAT(Calls(), ElementsAre("Step2"));
}

// In 2 s Loop comes up three times and Step four times, yet one line is logged for each name. The
// two Step events share a line although their arguments differ.
TEST_F(EventsFixture, DisabledReceiversGetNothingAndAnUnhandledEventLogsOnce) {
    MakeWalker();
    recorder.SetEnabled(false);
    Run(2.0f);
    EXPECT_THAT(recorder.calls, IsEmpty());
    EXPECT_EQ(LogCount("Animator 'Walker': no component handles the event 'Step'"), 1);
    EXPECT_EQ(LogCount("Animator 'Walker': no component handles the event 'Loop'"), 1);
}

// Three rounds of calls on a missing parameter log a single line, whichever method was used. A
// parameter of the wrong type gets its own message, and the call has no effect: "Walk" stays
// false, so the state is still Idle at the end.
TEST_F(AnimatorTest, UnknownParameterLogsOncePerName) {
    Animator& a = Make(kIdleWalk, IdleAndWalk());
    for (int i = 0; i < 3; ++i) {
        a.SetBool("Jump", true);
        a.SetTrigger("Jump");
        EXPECT_FALSE(a.GetBool("Jump"));
        a.SetFloat("Fly", 1);
        a.SetInteger("Walk", 1);  // a bool, not an int
    }
    Run(0.5f);
    EXPECT_EQ(LogCount("Animator 'Walker': no parameter 'Jump'"), 1);
    EXPECT_EQ(LogCount("Animator 'Walker': no parameter 'Fly'"), 1);
    EXPECT_EQ(LogCount("Animator 'Walker': the parameter 'Walk' is a bool, not a int"), 1);
    // Exactly three lines in all, so neither the repeated calls nor the frames added any others.
    EXPECT_EQ(world->logLines().size(), 3u);
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Idle"));
}

TEST_F(AnimatorTest, PlaySwitchesAtOnceAndAnUnknownStateLogsOnce) {
    Animator& a = Make(kIdleWalk, IdleAndWalk());
    Run(0.5f);
    a.Play("Walk");
    // Play takes effect within the call, before any frame has run, and starts the state at time 0.
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Walk"));
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().normalizedTime, 0.0f);
    // Run just one frame here. The "Walk" bool is still false, so the transition back to Idle may
    // begin, and its first frame shows nothing of Idle; with more frames the state would leave
    // Walk.
    world->Frame(kStep);
    ExpectNear(BodyPosition(), {10, 0, 0});
    a.Play("Fly");
    a.Play("Fly");
    // An unknown name leaves the playing state alone.
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Walk"));
    EXPECT_EQ(LogCount("Animator 'Walker': no state 'Fly'"), 1);
}

// The clips hold still, so the position gives the weight of the fade: with Idle at x 0 and Walk at
// x 8, x 4 means halfway.
TEST_F(AnimatorTest, AnInterruptingTransitionTakesOverAFade) {
    Animator& a =
        Make(R"({
      "parameters": [{"name": "Walk", "type": "bool"}, {"name": "Die", "type": "trigger"}],
      "states": [{"name": "Idle", "clip": "IdleClip"}, {"name": "Walk", "clip": "WalkClip"}, {"name": "Die", "clip": "DieClip"}],
      "transitions": [
        {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walk", "mode": "true"}], "duration": 1},
        {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Walk", "mode": "false"}], "duration": 1},
        {"from": "Any", "to": "Die", "conditions": [{"parameter": "Die", "mode": "trigger"}], "duration": 0.5, "interrupt": true}]})",
             {MoveClip("IdleClip", {0, 0, 0}, {0, 0, 0}), MoveClip("WalkClip", {8, 0, 0}, {8, 0, 0}),
              MoveClip("DieClip", {0, 4, 0}, {0, 4, 0})});
    a.SetBool("Walk", true);
    // Two frames: the first begins the fade at weight 0, the second brings it to 0.25.
    Run(0.5f);  // a quarter into the 1 s fade to Walk: x 2
    a.SetBool("Walk", false);
    // The condition of Walk -> Idle now holds, but that transition is not marked as interrupting,
    // so the fade goes on to x 4.
    Run(0.25f);  // Walk -> Idle may not interrupt
    EXPECT_TRUE(a.GetNextStateInfo().IsName("Walk"));
    ExpectNear(BodyPosition(), {4, 0, 0}, 1e-4f);
    a.SetTrigger("Die");
    Run(0.25f);  // the fade to Die starts from the pose reached
    EXPECT_TRUE(a.GetNextStateInfo().IsName("Die"));
    EXPECT_FALSE(a.GetBool("Die"));
    Run(0.25f);
    // Halfway through the 0.5 s fade, between the pose at the interruption, (4, 0, 0), and Die's
    // (0, 4, 0). Starting from pure Idle or pure Walk would give x 0 or x 4 here.
    ExpectNear(BodyPosition(), {2, 2, 0}, 1e-3f);
    Run(0.25f);
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Die"));
    ExpectNear(BodyPosition(), {0, 4, 0});
    // "Any" does not restart the state that plays; the trigger waits.
    const float playing = a.GetCurrentStateInfo().normalizedTime;
    a.SetTrigger("Die");
    Run(0.5f);
    // The time simply grew by 0.5; a restart of Die would have put it back to 0.
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().normalizedTime, playing + 0.5f);
    EXPECT_TRUE(a.GetBool("Die"));
}

// Paths are looked up when the animator binds, not on each frame, so code that adds children later
// has to call Rebind before they are animated. A missing node does not stop the clip's other
// channels.
TEST_F(AnimatorTest, MissingNodesAreSkippedUntilRebind) {
    AnimationClip clip = MoveClip("Clip", {1, 2, 3}, {1, 2, 3});
    clip.channels.push_back(Channel("Body/Hand", AnimatedProperty::Scale, {0}, {Vec4(2, 2, 2, 0)}));
    clip.channels.push_back(
        Channel("Walker/Body", AnimatedProperty::Rotation, {0}, {AnimationClip::FromQuat(YawQuat(30))}));
    Animator& a = Make(R"({"states": [{"name": "Pose", "clip": "Clip"}]})", {clip});
    Run(0.25f);
    ExpectNear(BodyPosition(), {1, 2, 3});
    EXPECT_NEAR(YawOf(body.transform().localRotation()), 30.0f, 0.01f);  // a path may start with the own name
    GameObject& hand = world->CreateGameObject("Hand", &body.transform());
    Run(0.25f);
    // The hand now exists but was not there at binding, so it keeps its own scale.
    ExpectNear(hand.transform().localScale(), {1, 1, 1});
    a.Rebind();
    Run(0.25f);
    ExpectNear(hand.transform().localScale(), {2, 2, 2});
}

// A property that some other state animates must not keep that state's last value. IdleClip has no
// scale channel, so the scale goes back to what it was at binding.
TEST_F(AnimatorTest, PropertiesAStateDoesNotAnimateReturnToTheirBoundValues) {
    // Has to come before Make, so that 3 is the value found at binding. It differs from the
    // default of 1, which tells a restored value from a reset one.
    body.transform().SetLocalScale({3, 3, 3});
    AnimationClip grow;
    grow.name = "GrowClip";
    grow.length = 1;
    grow.channels.push_back(Channel("Body", AnimatedProperty::Scale, {0}, {Vec4(5, 5, 5, 0)}));
    Animator& a =
        Make(R"({"states": [{"name": "Idle", "clip": "IdleClip"}, {"name": "Grow", "clip": "GrowClip"}]})",
             {MoveClip("IdleClip", {0, 0, 0}, {0, 0, 0}), grow});
    a.Play("Grow");
    Run(0.25f);
    ExpectNear(body.transform().localScale(), {5, 5, 5});
    a.Play("Idle");
    Run(0.25f);
    ExpectNear(body.transform().localScale(), {3, 3, 3});
}

// No frame is run, so the message has to come from adding the component. Comparing the whole log
// shows that it is the only line.
TEST_F(AnimatorTest, AWorldWithoutTheSystemLogsThatNothingPlays) {
    ComponentRegistry otherRegistry;
    World bare(otherRegistry);
    GameObject& o = bare.CreateGameObject("Lonely");
    o.AddComponent<Animator>();
    EXPECT_EQ(bare.logLines(), std::vector<std::string>{
                                   "Animator 'Lonely': the world has no AnimatorSystem, so nothing plays"});
}

}  // namespace
}  // namespace ew::test
