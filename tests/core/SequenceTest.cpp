// Timed sequences: the waits of Task.h, nesting, ownership and how sequences end.
#include <algorithm>
#include <stdexcept>

#include "CoreTest.h"

namespace ew::test {
namespace {

enum class WaitKind { Scaled, Real };

// A coroutine copies its parameters into its frame, so the frame holds the pointer and not the
// log; the log must live as long as the sequence can be resumed.
Task Wait(Log* log, WaitKind kind, double seconds) {
    log->push_back("begin");
    if (kind == WaitKind::Scaled) {
        co_await Seconds(seconds);
    } else {
        co_await RealSeconds(seconds);
    }
    log->push_back("end");
}

// Writes prefix + i after each of its frame waits.
Task Steps(Log* log, std::string prefix, int count) {
    log->push_back(prefix + "0");
    for (int i = 1; i <= count; ++i) {
        co_await NextFrame();
        log->push_back(prefix + std::to_string(i));
    }
}

Task FixedSteps(Log* log, int count) {
    log->push_back("fixed0");
    for (int i = 1; i <= count; ++i) {
        co_await NextFixedStep();
        log->push_back("fixed" + std::to_string(i));
    }
}

// The condition is held by value in the coroutine frame while it is polled; what it captures by
// reference must outlive the sequence.
Task WaitFor(Log* log, std::function<bool()> condition) {
    co_await Until(condition);
    log->push_back("condition met");
}

// Each level waits one frame and then awaits the level below, so a call takes depth + 1 frames.
// The end lines come innermost first within one frame, because a finished task hands control
// straight back to its awaiter.
Task Inner(Log* log, int depth) {
    const std::string name = "inner" + std::to_string(depth);
    log->push_back(name + " begin");
    co_await NextFrame();
    if (depth > 0) co_await Inner(log, depth - 1);
    log->push_back(name + " end");
}

Task Outer(Log* log) {
    log->push_back("outer begin");
    co_await Inner(log, 1);
    log->push_back("outer after inner");
    co_await Inner(log, 0);
    log->push_back("outer end");
}

// With waitFirst false the throw happens while StartSequence is still on the call stack, with true
// when a later frame resumes the coroutine.
Task Throws(Log* log, bool waitFirst) {
    log->push_back("thrower begin");
    if (waitFirst) co_await NextFrame();
    throw std::runtime_error("boom");
}

// An int has no std::exception base, so a handler for that type alone would let it pass.
Task ThrowsSomethingOdd() {
    co_await NextFrame();
    throw 42;
}

Task Catches(Log* log) {
    try {
        co_await Throws(log, true);
    } catch (const std::exception& e) {
        log->push_back(std::string("caught ") + e.what());
    }
    // C++ allows no co_await inside a catch handler, so the wait stands after it. Resuming from it
    // shows that the sequence is still scheduled.
    co_await NextFrame();
    log->push_back("catcher goes on");
}

Task LetsItThrough(Log* log) {
    co_await Throws(log, true);
    log->push_back("never after a throw");
}

// The stop arrives while this very coroutine is running, so its frame must stay usable until
// control leaves it: the line after the stop is still logged, but the wait does not come back.
Task StopsItself(Log* log, Component* owner) {
    log->push_back("before stop");
    owner->StopAllSequences();
    log->push_back("after stop, before the wait");
    co_await NextFrame();
    log->push_back("after the wait");
}

// Notes in the log when the coroutine frame that holds it is freed.
struct FrameGuard {
    Log* log;
    std::string name;
    ~FrameGuard() { log->push_back(name + " freed"); }
};

Task Guarded(Log* log) {
    FrameGuard guard{log, "outer frame"};
    // Far longer than the few frames the tests run, so the guard goes because the frame is
    // destroyed, not because the body reached its end.
    co_await Seconds(1000);
}

// Leaves two frames suspended with the guard in the inner one, so its line appears only if ending
// the outer task also frees the awaited one.
Task GuardedNested(Log* log) {
    co_await Guarded(log);
}

class SequenceTest : public CoreTest {
protected:
    // Members are initialised in declaration order, so A is made before B, as the expected order
    // of the FixedUpdate lines has it. The clear drops anything logged while they were made.
    SequenceTest() : a(Make("A")), b(Make("B")) { log.clear(); }
    std::size_t CountOf(const std::string& line) const {
        return static_cast<std::size_t>(std::count(log.begin(), log.end(), line));
    }
    Recorder& a;
    Recorder& b;
};

// The expected frame is seconds * 60 for a real wait and seconds * 60 / timeScale for a scaled
// one: one second at half speed gives 60 against 120. Zero seconds still takes one frame.
struct WaitCase {
    const char* name;
    WaitKind kind;
    double seconds;
    float timeScale;
    int resumesOnFrame;  // 0: not within kMaxFrames
};
// Must exceed the largest expected frame, 120, or that case would look like a wait that does not
// end.
constexpr int kMaxFrames = 200;

void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << c.name;
}

class WaitTest : public CoreTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTest, ResumesOnTheFrameTheWaitIsOver) {
    const WaitCase& c = GetParam();
    Recorder& owner = Make("A");
    Log seq;
    world.time().SetTimeScale(c.timeScale);
    owner.StartSequence(Wait(&seq, c.kind, c.seconds));
    ASSERT_EQ(seq, Log{"begin"});  // runs at once up to its first wait
    int resumedOn = 0;
    for (int frame = 1; frame <= kMaxFrames && resumedOn == 0; ++frame) {
        world.Frame(kStep);
        if (seq.size() == 2) resumedOn = frame;
    }
    EXPECT_EQ(resumedOn, c.resumesOnFrame);
    EXPECT_EQ(world.sequences().RunningCount(), c.resumesOnFrame ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Waits, WaitTest,
    ::testing::Values(WaitCase{"OneScaledSecond", WaitKind::Scaled, 1.0, 1, 60},
                      WaitCase{"ScaledAtHalfSpeed", WaitKind::Scaled, 1.0, 0.5f, 120},
                      WaitCase{"ScaledFrozenAtTimeScaleZero", WaitKind::Scaled, 1.0, 0, 0},
                      WaitCase{"ZeroSecondsIsTheNextFrame", WaitKind::Scaled, 0.0, 1, 1},
                      WaitCase{"RealSecondAtTimeScaleZero", WaitKind::Real, 1.0, 0, 60},
                      WaitCase{"RealSecondAtHalfSpeed", WaitKind::Real, 1.0, 0.5f, 60},
                      WaitCase{"HalfARealSecond", WaitKind::Real, 0.5, 1, 30}),
    [](const ::testing::TestParamInfo<WaitCase>& p) { return std::string(p.param.name); });

// Half a second is 30 frames: 10 before the stop and 19 after it make 29, and the 50 stopped ones
// count for nothing.
TEST_F(SequenceTest, ScaledWaitPausesWhileTimeIsStoppedAndGoesOnAfterwards) {
    Log seq;
    a.StartSequence(Wait(&seq, WaitKind::Scaled, 0.5));
    Frames(10);
    world.time().SetTimeScale(0);
    Frames(50);
    world.time().SetTimeScale(1);
    Frames(19);
    EXPECT_EQ(seq, Log{"begin"});
    world.Frame(kStep);  // the 30th frame of running time
    EXPECT_EQ(seq, (Log{"begin", "end"}));
}

// The sequence starts in A's Update, and its first wait must not be over in that same frame: step1
// comes one frame later, step2 two. The fourth frame shows that nothing follows the end.
TEST_F(SequenceTest, NextFrameResumesBetweenUpdateAndLateUpdateOfTheFollowingFrames) {
    world.Frame(kStep);
    log.clear();
    Once("A.Update", [&](Component&) { a.StartSequence(Steps(&log, "step", 2)); });
    world.Frame(kStep);
    world.Frame(kStep);
    world.Frame(kStep);
    world.Frame(kStep);
    EXPECT_EQ(Only({"A.Update", "A.LateUpdate", "step"}),
              (Log{"A.Update", "step0", "A.LateUpdate", "A.Update", "step1", "A.LateUpdate", "A.Update",
                   "step2", "A.LateUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(SequenceTest, SequenceStartedBySequenceWaitsForTheNextFrame) {
    Log seq;
    struct Starter {
        // Parameters live in the coroutine frame, whereas the captures of a lambda coroutine stay
        // in the closure, which can be gone by the time it resumes.
        static Task Run(Log* log, Component* owner) {
            co_await NextFrame();
            // Runs the new sequence up to its first wait before returning, so second0 comes ahead
            // of first done. It is added while sequences are being resumed and must not be resumed
            // in that same pass.
            owner->StartSequence(Steps(log, "second", 1));
            log->push_back("first done");
        }
    };
    a.StartSequence(Starter::Run(&seq, &a));
    world.Frame(kStep);
    EXPECT_EQ(seq, (Log{"second0", "first done"}));
    world.Frame(kStep);
    EXPECT_EQ(seq, (Log{"second0", "first done", "second1"}));
}

TEST_F(SequenceTest, NextFixedStepResumesRightAfterFixedUpdateAndNeverAtTimeScaleZero) {
    world.Frame(kStep);
    log.clear();
    a.StartSequence(FixedSteps(&log, 3));
    world.time().SetTimeScale(0);
    world.Frame(kStep);
    EXPECT_EQ(Only({"fixed"}), Log{"fixed0"});
    world.time().SetTimeScale(1);
    log.clear();
    // Twice the usual frame length brings two fixed steps before the one Update; the coroutine
    // resumes after each, and its third wait stays open.
    world.Frame(2.0f / 60.0f);
    EXPECT_EQ(Only({"A.FixedUpdate", "B.FixedUpdate", "fixed", "A.Update"}),
              (Log{"A.FixedUpdate", "B.FixedUpdate", "fixed1", "A.FixedUpdate", "B.FixedUpdate", "fixed2",
                   "A.Update"}));
}

TEST_F(SequenceTest, UntilIsCheckedOncePerFrameFromTheNextFrameOn) {
    int checks = 0;
    bool ready = false;
    Once("A.Update", [&](Component&) {
        a.StartSequence(WaitFor(&log, [&] {
            ++checks;
            return ready;
        }));
    });
    world.Frame(kStep);
    // Started in this frame's Update, yet not polled in it. The next four frames poll once each,
    // and the sixth sees ready as true and makes the fifth and last check.
    EXPECT_EQ(checks, 0);
    Frames(4);
    EXPECT_EQ(checks, 4);
    EXPECT_EQ(CountOf("condition met"), 0u);
    ready = true;
    world.Frame(kStep);
    EXPECT_EQ(CountOf("condition met"), 1u);
    Frames(2);
    EXPECT_EQ(checks, 5);
}

TEST_F(SequenceTest, UntilAlreadyTrueStillWaitsForTheNextFrame) {
    Once("A.Update", [&](Component&) { a.StartSequence(WaitFor(&log, [] { return true; })); });
    world.Frame(kStep);
    EXPECT_EQ(CountOf("condition met"), 0u);
    world.Frame(kStep);
    EXPECT_EQ(CountOf("condition met"), 1u);
}

TEST_F(SequenceTest, AwaitedTasksRunInsideTheSequenceWithTheirOwnWaits) {
    Log seq;
    a.StartSequence(Outer(&seq));
    EXPECT_EQ(seq, (Log{"outer begin", "inner1 begin"}));
    world.Frame(kStep);
    EXPECT_EQ(seq, (Log{"outer begin", "inner1 begin", "inner0 begin"}));
    // Control passes through four lines in this one frame: both inner tasks end, Outer goes on,
    // and the next Inner runs to its own wait.
    world.Frame(kStep);
    EXPECT_EQ(seq, (Log{"outer begin", "inner1 begin", "inner0 begin", "inner0 end", "inner1 end",
                        "outer after inner", "inner0 begin"}));
    EXPECT_EQ(world.sequences().RunningCount(), 1u);
    world.Frame(kStep);
    EXPECT_EQ(seq.back(), "outer end");
    EXPECT_EQ(world.sequences().RunningCount(), 0u);
}

TEST_F(SequenceTest, EndsWhenItsOwnerIsDestroyed) {
    Log seq;
    Once("A.Update", [&](Component&) {
        a.StartSequence(Steps(&seq, "step", 3));
        world.Destroy(a.gameObject());
    });
    world.Frame(kStep);
    EXPECT_EQ(world.sequences().RunningCount(), 0u);
    Frames(3);
    EXPECT_EQ(seq, Log{"step0"});
}

TEST_F(SequenceTest, EndsWhenOnlyItsOwningComponentIsDestroyed) {
    Log seq;
    Marker& m = a.gameObject().AddComponent<Marker>();
    m.StartSequence(Steps(&seq, "step", 3));
    a.StartSequence(Steps(&seq, "other", 3));
    world.Destroy(m);
    Frames(3);
    EXPECT_EQ(seq, (Log{"step0", "other0", "other1", "other2", "other3"}));
}

TEST_F(SequenceTest, EndsWhenItsObjectIsDeactivatedAndDoesNotComeBack) {
    Log seq;
    a.StartSequence(Steps(&seq, "step", 3));
    world.Frame(kStep);
    a.gameObject().SetActive(false);
    // Checked without another frame: deactivation ends the sequence on the spot, so reactivating
    // finds nothing to resume.
    EXPECT_EQ(world.sequences().RunningCount(), 0u);
    a.gameObject().SetActive(true);
    Frames(3);
    EXPECT_EQ(seq, (Log{"step0", "step1"}));
}

TEST_F(SequenceTest, EndsWhenAnAncestorIsDeactivated) {
    Log seq;
    Recorder& child = Make("Child", &a.gameObject());
    child.StartSequence(Steps(&seq, "step", 3));
    a.gameObject().SetActive(false);
    Frames(3);
    EXPECT_EQ(seq, Log{"step0"});
}

TEST_F(SequenceTest, GoesOnWhileItsComponentIsDisabled) {
    Log seq;
    a.StartSequence(Steps(&seq, "step", 2));
    a.SetEnabled(false);
    Frames(2);
    EXPECT_EQ(seq, (Log{"step0", "step1", "step2"}));
}

TEST_F(SequenceTest, CannotStartOnAnInactiveObject) {
    Log seq;
    a.gameObject().SetActive(false);
    a.StartSequence(Steps(&seq, "step", 1));
    // The task was created as an argument, yet not even step0 is logged: its body does not run
    // until StartSequence starts it, which is refused here.
    EXPECT_TRUE(seq.empty());
    EXPECT_EQ(world.sequences().RunningCount(), 0u);
    ASSERT_EQ(world.logLines().size(), 1u);
    EXPECT_NE(world.logLines()[0].find("'A'"), std::string::npos);
}

TEST_F(SequenceTest, SequenceStartedOnAnotherComponentBelongsToThatComponent) {
    Log seq;
    Once("B.Update", [&](Component&) {
        a.StartSequence(Steps(&seq, "a", 5));
        b.StartSequence(Steps(&seq, "b", 5));
        world.Destroy(b.gameObject());  // the starter goes; the sequence it started on A stays
    });
    world.Frame(kStep);
    Frames(2);
    EXPECT_EQ(seq, (Log{"a0", "b0", "a1", "a2"}));
    a.gameObject().SetActive(false);
    Frames(2);
    EXPECT_EQ(seq, (Log{"a0", "b0", "a1", "a2"}));
}

TEST_F(SequenceTest, ExceptionEndsOnlyItsOwnSequenceAndIsLogged) {
    Log seq;
    a.StartSequence(Throws(&seq, true));
    a.StartSequence(Steps(&seq, "other", 2));
    b.StartSequence(Throws(&seq, false));  // throws before its first wait, inside StartSequence
    // This is b's exception: StartSequence logs it instead of passing it to the caller, while the
    // thrower on a still waits for its frame.
    EXPECT_EQ(world.logLines().size(), 1u);
    Frames(2);
    EXPECT_EQ(seq, (Log{"thrower begin", "other0", "thrower begin", "other1", "other2"}));
    ASSERT_EQ(world.logLines().size(), 2u);
    for (const std::string& line : world.logLines()) EXPECT_NE(line.find("boom"), std::string::npos) << line;
    EXPECT_EQ(world.sequences().RunningCount(), 0u);
    EXPECT_EQ(CountOf("A.Update"), 2u);  // the owners go on as before
}

TEST_F(SequenceTest, ExceptionOfAnotherTypeIsLoggedToo) {
    a.StartSequence(ThrowsSomethingOdd());
    world.Frame(kStep);
    ASSERT_EQ(world.logLines().size(), 1u);
    EXPECT_NE(world.logLines()[0].find("exception"), std::string::npos);
    EXPECT_EQ(world.sequences().RunningCount(), 0u);
}

TEST_F(SequenceTest, ExceptionOfAnAwaitedTaskReachesTheAwaiter) {
    Log seq;
    a.StartSequence(Catches(&seq));
    a.StartSequence(LetsItThrough(&seq));
    Frames(3);
    EXPECT_EQ(seq, (Log{"thrower begin", "thrower begin", "caught boom", "catcher goes on"}));
    ASSERT_EQ(world.logLines().size(), 1u);  // only the one nobody caught
    EXPECT_NE(world.logLines()[0].find("boom"), std::string::npos);
}

TEST_F(SequenceTest, StoppingFromInsideEndsTheSequenceAtItsNextWait) {
    Log seq;
    a.StartSequence(Steps(&seq, "sibling", 3));
    a.StartSequence(StopsItself(&seq, &a));
    // The sibling on the same component is stopped along with the caller, and neither is counted
    // once StartSequence has returned.
    EXPECT_EQ(world.sequences().RunningCount(), 0u);
    Frames(2);
    EXPECT_EQ(seq, (Log{"sibling0", "before stop", "after stop, before the wait"}));
}

TEST_F(SequenceTest, ConditionThatEndsAnotherSequenceDoesNotMakeTheSchedulerSkipOne) {
    Log seq;
    Recorder& c = Make("C");
    a.StartSequence(Steps(&seq, "a", 5));
    // Polled after a's step and before c's, this ends a sequence the scheduler has already passed
    // in the current round. If the remaining entries moved up at once, c would slip into a place
    // already visited and c1 would be missing.
    b.StartSequence(WaitFor(&seq, [&] {
        a.gameObject().SetActive(false);
        return false;
    }));
    c.StartSequence(Steps(&seq, "c", 5));
    world.Frame(kStep);
    EXPECT_EQ(seq, (Log{"a0", "c0", "a1", "c1"}));
}

TEST_F(SequenceTest, EndingASequenceFreesItsCoroutineFramesNestedOnesToo) {
    Log seq;
    a.StartSequence(Guarded(&seq));
    b.StartSequence(GuardedNested(&seq));
    world.Frame(kStep);
    EXPECT_TRUE(seq.empty());
    a.gameObject().SetActive(false);
    EXPECT_EQ(seq, Log{"outer frame freed"});
    // No frame runs before the check, so Destroy itself has to free the coroutine frames.
    world.Destroy(b.gameObject());
    EXPECT_EQ(seq, (Log{"outer frame freed", "outer frame freed"}));
}

TEST_F(SequenceTest, WorldTeardownFreesTheFramesOfRunningSequences) {
    // Declared outside the block because the guard still writes to it while the World destructor
    // frees the frames.
    Log seq;
    {
        World local(registry);
        GameObject& go = local.CreateGameObject("Holder");
        go.AddComponent<Recorder>().StartSequence(GuardedNested(&seq));
    }
    EXPECT_EQ(seq, Log{"outer frame freed"});
}

}  // namespace
}  // namespace ew::test
