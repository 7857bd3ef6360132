/*
 * Checks single tweens and the manager that updates them: movement, scale, rotation, paths, jumps,
 * plain values, loops, delays, time scale and the ways a tween can end. A test asks the manager
 * for a tween, sets it up through the returned handle, then calls Run to advance the world in
 * frames of 0.25 seconds. Tweens are updated in the order they were made, and several tests rely
 * on that. Losing the target object ends a tween without its OnComplete. The last test builds its
 * own world to control the order of teardown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"
#include "support/MathAsserts.h"

namespace ew {
namespace {

using test::ExpectNear;

// Same rotation (q and -q are equal rotations).
void ExpectSameRotation(const Quat& a, const Quat& b) {
    // For unit quaternions the dot product is the cosine of half the angle between the rotations,
    // so this tolerance lets through a difference of about half a degree.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
}

using TweenTest = TweenFixture;

TEST_F(TweenTest, MoveLandsExactlyOnTheTargetAndCompletesOnce) {
    GameObject& go = Create("mover");
    const Vec3 target{0.1f, 0.3f, -0.7f};
    int completed = 0;
    Tween t = tweens.Move(go.transform(), target, 1.0f).OnComplete([&] { ++completed; });
    Run(0.75f);
    EXPECT_TRUE(t.IsActive());
    // Three quarters of the way must not already show the target, so the exact match below comes
    // from the last frame.
    EXPECT_NE(go.transform().position(), target);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.75f);
    EXPECT_FLOAT_EQ(t.Duration(), 1.0f);
    Run(0.25f);
    EXPECT_EQ(go.transform().position(), target);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    // Time keeps running after the end to show that OnComplete is not called again and that the
    // manager has let go of the tween.
    Run(1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, TweenThatNamesNoEaseUsesOutQuad) {
    GameObject& go = Create("mover");
    tweens.MoveX(go.transform(), 4, 1);
    Run(0.5f);
    // OutQuad(0.5) is 0.75, so x is 3; a linear default would give 2.
    EXPECT_FLOAT_EQ(go.transform().position().x, 4 * EaseValue(Ease::OutQuad, 0.5f));
}

TEST_F(TweenTest, DelayWaitsAndStartValuesAreReadWhenTheTweenBegins) {
    GameObject& go = Create("mover");
    Tween t = tweens.MoveX(go.transform(), 4, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    Run(0.25f);
    EXPECT_EQ(go.transform().position().x, 0);
    // A tween waiting out its delay counts as playing.
    EXPECT_TRUE(t.IsPlaying());
    go.transform().SetPosition({2, 0, 0});  // moved while the tween waits
    Run(0.25f);
    // The delay ends on this frame, and the tween picks up the moved position as its start.
    EXPECT_EQ(go.transform().position().x, 2);
    Run(0.5f);
    // Half way from 2 to 4. A start read at creation would give 2 here.
    EXPECT_FLOAT_EQ(go.transform().position().x, 3);
    Run(0.5f);
    EXPECT_EQ(go.transform().position().x, 4);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, RelativeMoveEndsAtStartPlusValue) {
    GameObject& go = Create("mover");
    go.transform().SetPosition({1, 1, 1});
    tweens.Move(go.transform(), {0, 2, 0}, 0.5f).SetRelative();
    // Relative also applies to scale, by adding: 1 + 0.5 = 1.5, not a factor.
    tweens.ScaleY(go.transform(), 0.5f, 0.5f).SetRelative();
    Run(0.5f);
    EXPECT_EQ(go.transform().position(), Vec3(1, 3, 1));
    EXPECT_EQ(go.transform().localScale(), Vec3(1, 1.5f, 1));
}

// Three tweens share one transform, two of them its position. Each may write just its own axis, or
// it would undo the others. The y move ends half way through and must hold 5 while x goes on.
TEST_F(TweenTest, SingleAxisTweensLeaveTheOtherAxesFree) {
    GameObject& go = Create("mover");
    go.transform().SetPosition({0, 0, 7});
    tweens.MoveX(go.transform(), 3, 1);
    tweens.MoveY(go.transform(), 5, 0.5f);
    tweens.ScaleZ(go.transform(), 2, 1);
    Run(1);
    EXPECT_EQ(go.transform().position(), Vec3(3, 5, 7));
    EXPECT_EQ(go.transform().localScale(), Vec3(1, 1, 2));
}

TEST_F(TweenTest, LocalAndWorldMovesUnderAParent) {
    GameObject& parent = Create("parent");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& local = Create("local", &parent.transform());
    // The local name hides the fixture's world here; Run still advances the fixture's.
    GameObject& world = Create("world", &parent.transform());
    tweens.LocalMove(local.transform(), {1, 0, 0}, 1);
    tweens.Move(world.transform(), {0, 4, 0}, 1);
    tweens.Scale(world.transform(), 3, 1);
    Run(1);
    EXPECT_EQ(local.transform().localPosition(), Vec3(1, 0, 0));
    // The parent scales by 2 and sits at 10, so local x = 1 lands at 10 + 2 * 1 = 12.
    ExpectNear(local.transform().position(), {12, 0, 0});
    ExpectNear(world.transform().position(), {0, 4, 0});
    // Scale works on the local scale, so the parent's factor of 2 does not enter.
    EXPECT_EQ(world.transform().localScale(), Vec3(3));
}

TEST_F(TweenTest, LoopsRestartAndYoyoAtKnownTimes) {
    struct Case {
        LoopType type;
        float time;
        float x;
        int steps;  // loops completed by then
    };
    // With x going from 0 to 4 in one second, restart at 1.25 shows 1 again, while yoyo at 1.25 is
    // a quarter of the way back, at 4 - 1 = 3. Two yoyo loops therefore end at 0, not at 4.
    const Case cases[] = {
        {LoopType::Restart, 0.25f, 1, 0}, {LoopType::Restart, 1.25f, 1, 1}, {LoopType::Restart, 1.75f, 3, 1},
        {LoopType::Restart, 2.0f, 4, 2},  {LoopType::Yoyo, 0.25f, 1, 0},    {LoopType::Yoyo, 1.25f, 3, 1},
        {LoopType::Yoyo, 1.75f, 1, 1},    {LoopType::Yoyo, 2.0f, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.type == LoopType::Yoyo ? "yoyo" : "restart") << " at " << c.time);
        GameObject& go = Create("looper");
        int steps = 0, completed = 0;
        Tween t = tweens.MoveX(go.transform(), 4, 1)
                      .SetEase(Ease::Linear)
                      .SetLoops(2, c.type)
                      .OnStepComplete([&] { ++steps; })
                      .OnComplete([&] { ++completed; });
        Run(c.time);
        EXPECT_FLOAT_EQ(go.transform().position().x, c.x);
        // The last loop counts as a step too, so OnStepComplete and OnComplete both fire at 2.0.
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(completed, c.steps == 2 ? 1 : 0);
        EXPECT_EQ(t.IsActive(), c.steps < 2);
        // The callbacks hold references to this pass's counters, so an unfinished tween has to be
        // stopped before they go out of scope.
        t.Kill();
    }
}

TEST_F(TweenTest, EndlessYoyoKeepsGoing) {
    GameObject& go = Create("looper");
    int steps = 0;
    Tween t = tweens.MoveX(go.transform(), 4, 1)
                  .SetEase(Ease::Linear)
                  .SetLoops(-1, LoopType::Yoyo)
                  .OnStepComplete([&] { ++steps; });
    Run(100.25f);
    EXPECT_TRUE(t.IsActive());
    // Loops are numbered from 0, so after 100 finished ones the running loop is number 100, an
    // even one going forward: 0.25 of the way gives x = 1.
    EXPECT_EQ(steps, 100);
    EXPECT_FLOAT_EQ(go.transform().position().x, 1);
    Run(1);
    EXPECT_FLOAT_EQ(go.transform().position().x, 3);  // an odd loop runs back
}

TEST_F(TweenTest, KillStopsWithoutCompletingUnlessAskedTo) {
    GameObject& a = Create("a");
    GameObject& b = Create("b");
    int completedA = 0, completedB = 0;
    Tween ta = tweens.MoveX(a.transform(), 4, 1).SetEase(Ease::Linear).OnComplete([&] { ++completedA; });
    Tween tb = tweens.MoveX(b.transform(), 4, 1).SetEase(Ease::Linear).OnComplete([&] { ++completedB; });
    Run(0.5f);
    ta.Kill();
    // Kill(true) first moves the tween to its end and calls OnComplete; a plain Kill leaves the
    // object where it is, here at 2.
    tb.Kill(true);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tb.IsActive());
    EXPECT_EQ(b.transform().position().x, 4);
    Run(1);
    EXPECT_EQ(a.transform().position().x, 2);
    EXPECT_EQ(completedA, 0);
    EXPECT_EQ(completedB, 1);
    ta.Kill(true);  // already ended: nothing happens
    EXPECT_EQ(completedA, 0);
}

TEST_F(TweenTest, CompleteJumpsToTheEnd) {
    GameObject& waiting = Create("waiting");
    GameObject& endless = Create("endless");
    int completed = 0;
    // Not yet started (still in its delay): it starts and ends at once.
    Tween t = tweens.Move(waiting.transform(), {1, 2, 3}, 1).SetDelay(5).OnComplete([&] { ++completed; });
    t.Complete();
    EXPECT_EQ(waiting.transform().position(), Vec3(1, 2, 3));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());

    // An endless yoyo in a backward loop ends where that loop ends: back at the start.
    Tween e =
        tweens.MoveX(endless.transform(), 4, 1).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completed; });
    Run(1.5f);
    e.Complete();
    EXPECT_EQ(endless.transform().position().x, 0);
    // Both tweens share the counter, so the endless one has added its own completion.
    EXPECT_EQ(completed, 2);
    EXPECT_FALSE(e.IsActive());
}

TEST_F(TweenTest, PauseHoldsTheTweenUntilPlay) {
    GameObject& go = Create("mover");
    Tween t = tweens.MoveX(go.transform(), 4, 1).SetEase(Ease::Linear);
    Run(0.25f);
    t.Pause();
    Run(1);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(go.transform().position().x, 1);
    t.Play();
    Run(0.25f);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(go.transform().position().x, 2);
    // The paused second is not counted: 0.25 before it and 0.25 after it.
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f);
}

TEST_F(TweenTest, ValueTweensReportEachStep) {
    std::vector<float> floats;
    std::vector<int> ints;
    tweens.Value(0.0f, 10.0f, 1, [&](float v) { floats.push_back(v); }).SetEase(Ease::Linear);
    tweens.Value(0, 3, 1, [&](int v) { ints.push_back(v); }).SetEase(Ease::Linear);
    // Runs a second longer than the tweens last, so a value reported after the end would show up
    // as an extra entry.
    Run(2);
    EXPECT_EQ(floats, (std::vector<float>{2.5f, 5, 7.5f, 10}));
    EXPECT_EQ(ints, (std::vector<int>{1, 2, 2, 3}));  // 0.75, 1.5, 2.25, 3 rounded
}

// A value tween has no object of its own to watch, so SetLink gives it one. The owner goes
// inactive after two frames, which stops the linked tween at 2 steps while the free one reaches 4.
TEST_F(TweenTest, LinkedValueTweenEndsWithItsOwnerAndAFreeOneDoesNot) {
    GameObject& owner = Create("owner");
    int linkedSteps = 0, freeSteps = 0;
    Tween linked = tweens.Value(0.0f, 1.0f, 2, [&](float) { ++linkedSteps; }).SetLink(owner);
    Tween free = tweens.Value(0.0f, 1.0f, 2, [&](float) { ++freeSteps; });
    Run(0.5f);
    owner.SetActive(false);
    Run(0.5f);
    EXPECT_FALSE(linked.IsActive());
    EXPECT_TRUE(free.IsActive());
    EXPECT_EQ(linkedSteps, 2);
    EXPECT_EQ(freeSteps, 4);
}

TEST_F(TweenTest, PathPassesThroughWaypointsAtConstantSpeed) {
    GameObject& go = Create("walker");
    // Start at the origin; pieces of length 1 and 3 over 4 seconds: one unit per second.
    Tween t = tweens.Path(go.transform(), {{1, 0, 0}, {1, 3, 0}}, 4).SetEase(Ease::Linear);
    Run(1);
    EXPECT_EQ(go.transform().position(), Vec3(1, 0, 0));
    Run(1);
    ExpectNear(go.transform().position(), {1, 1, 0});
    Run(2);
    EXPECT_EQ(go.transform().position(), Vec3(1, 3, 0));
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, ClosedPathsReturnToTheStart) {
    GameObject& parent = Create("parent");
    parent.transform().SetPosition({10, 0, 0});
    GameObject& flat = Create("flat");
    GameObject& curved = Create("curved", &parent.transform());
    flat.transform().SetPosition({0, 0, 1});
    curved.transform().SetLocalPosition({0, 1, 0});
    const std::vector<Vec3> loop = {{2, 0, 1}, {2, 2, 1}, {0, 2, 1}};
    tweens.Path(flat.transform(), loop, 1, PathType::Linear, PathMode::Closed).SetEase(Ease::Linear);
    // The parent sits at x = 10, so treating these points as world positions would bring the
    // object back to the wrong place.
    tweens.LocalPath(curved.transform(), loop, 1, PathType::CatmullRom, PathMode::Closed, 6);
    Run(0.5f);
    // The round trip is 8 units long with its closing side; half of it is 4, two sides of the
    // square.
    ExpectNear(flat.transform().position(), {2, 2, 1}, 1e-4f);  // the far corner, half way round
    EXPECT_NE(curved.transform().localPosition(), Vec3(0, 1, 0));
    Run(0.5f);
    EXPECT_EQ(flat.transform().position(), Vec3(0, 0, 1));
    EXPECT_EQ(curved.transform().localPosition(), Vec3(0, 1, 0));
}

TEST_F(TweenTest, JumpHopsAndLandsOnTheTarget) {
    GameObject& one = Create("one");
    GameObject& two = Create("two");
    // The arguments after the target are the height, the number of hops and the duration.
    tweens.Jump(one.transform(), {4, 0, 0}, 2, 1, 1).SetEase(Ease::Linear);
    tweens.Jump(two.transform(), {4, 0, 0}, 2, 2, 1).SetEase(Ease::Linear);
    Run(0.25f);
    // A hop is a parabola, height * 4 * p * (1 - p): at p = 0.25 that is 2 * 0.75 = 1.5. With two
    // hops the same moment is the middle of the first one, so its height is the full 2.
    ExpectNear(one.transform().position(), {1, 1.5f, 0});
    ExpectNear(two.transform().position(), {1, 2, 0});  // top of the first hop
    Run(0.25f);
    ExpectNear(one.transform().position(), {2, 2, 0});
    ExpectNear(two.transform().position(), {2, 0, 0});  // between hops
    Run(0.5f);
    EXPECT_EQ(one.transform().position(), Vec3(4, 0, 0));
    EXPECT_EQ(two.transform().position(), Vec3(4, 0, 0));
}

// A turn to 270 degrees is the same as one to -90. The default mode goes the short way and is at
// -45, or 315, by half time, while Euler mode interpolates the angles themselves and is at 135.
// Both end in the same rotation.
TEST_F(TweenTest, RotationsTakeTheShortArcUnlessEulerIsAsked) {
    GameObject& shortest = Create("shortest");
    GameObject& euler = Create("euler");
    GameObject& quat = Create("quat");
    tweens.Rotate(shortest.transform(), {0, 270, 0}, 1).SetEase(Ease::Linear);
    tweens.Rotate(euler.transform(), {0, 270, 0}, 1, RotateMode::Euler).SetEase(Ease::Linear);
    const Quat turn = glm::angleAxis(glm::radians(120.0f), glm::normalize(Vec3(1, 1, 0)));
    tweens.LocalRotate(quat.transform(), turn, 1);
    Run(0.5f);
    EXPECT_NEAR(shortest.transform().eulerAngles().y, 315, 1e-3f);  // -45: the short way round
    EXPECT_NEAR(euler.transform().eulerAngles().y, 135, 1e-3f);
    Run(0.5f);
    ExpectSameRotation(shortest.transform().rotation(), EulerToQuat({0, 270, 0}));
    ExpectSameRotation(euler.transform().rotation(), EulerToQuat({0, 270, 0}));
    ExpectSameRotation(quat.transform().localRotation(), turn);
}

TEST_F(TweenTest, WorldRotationUnderATurnedParent) {
    GameObject& parent = Create("parent");
    parent.transform().SetEulerAngles({0, 90, 0});
    GameObject& child = Create("child", &parent.transform());
    // The parent turns meanwhile; made first, it moves first in each frame.
    tweens.LocalRotate(parent.transform(), {0, 45, 0}, 1);
    // The target is a world rotation, so the local one has to be worked out against the parent's
    // rotation of the moment. If the child were updated before the parent, the parent's last step
    // would turn it off the target.
    tweens.Rotate(child.transform(), {30, 0, 0}, 1);
    Run(1);
    ExpectSameRotation(child.transform().rotation(), EulerToQuat({30, 0, 0}));
    ExpectSameRotation(parent.transform().localRotation(), EulerToQuat({0, 45, 0}));
}

TEST_F(TweenTest, TweensEndWithoutCompletingWhenTheirObjectGoesAway) {
    enum class Loss { DeactivateSelf, DeactivateParent, Destroy };
    for (Loss loss : {Loss::DeactivateSelf, Loss::DeactivateParent, Loss::Destroy}) {
        SCOPED_TRACE(static_cast<int>(loss));
        GameObject& parent = Create("parent");
        GameObject& go = Create("mover", &parent.transform());
        int completed = 0;
        Tween t = tweens.MoveX(go.transform(), 4, 1).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
        // Still in its delay when the object is lost, so it shows that waiting tweens are ended as
        // well.
        Tween delayed = tweens.Scale(go.transform(), 2, 1).SetDelay(3);
        Run(0.25f);
        if (loss == Loss::DeactivateSelf) go.SetActive(false);
        if (loss == Loss::DeactivateParent) parent.SetActive(false);
        if (loss == Loss::Destroy) world->Destroy(parent);
        Run(0.25f);
        EXPECT_FALSE(t.IsActive());
        EXPECT_FALSE(delayed.IsActive());
        // After Destroy the references to go and parent must not be used again, so the position is
        // read in the other two cases only.
        if (loss != Loss::Destroy) {
            EXPECT_EQ(go.transform().position().x, 1);
            // Switching the objects back on must not revive the tweens: x stays at 1, where the
            // first frame left it.
            go.SetActive(true);
            parent.SetActive(true);
        }
        Run(1);
        EXPECT_EQ(completed, 0);
        if (loss != Loss::Destroy) {
            EXPECT_EQ(go.transform().position().x, 1);
        }
    }
}

TEST_F(TweenTest, LossInACallbackStopsLaterTweensBeforeTheyTouchTheObject) {
    GameObject& a = Create("a");
    GameObject& hidden = Create("hidden");
    GameObject& doomed = Create("doomed");
    int doomedUpdates = 0;
    // Made first, so its callback runs before the two tweens below have had their turn in the same
    // frame.
    tweens.MoveX(a.transform(), 1, 0.25f).OnComplete([&] {
        hidden.SetActive(false);
        world->Destroy(doomed);
    });
    Tween h = tweens.MoveX(hidden.transform(), 4, 1).SetEase(Ease::Linear);
    Tween d = tweens.MoveX(doomed.transform(), 4, 1).OnUpdate([&] { ++doomedUpdates; });
    Run(0.25f);
    EXPECT_EQ(hidden.transform().position().x, 0);  // killed in the same pass, before it moved
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(d.IsActive());
    // OnUpdate would have counted any step made on the destroyed object.
    EXPECT_EQ(doomedUpdates, 0);
}

TEST_F(TweenTest, CompleteOnAnInactiveObjectEndsWithoutTouchingIt) {
    GameObject& go = Create("mover");
    int completed = 0;
    Tween t = tweens.MoveX(go.transform(), 4, 1).OnComplete([&] { ++completed; });
    Run(0.25f);
    // Remembered so the test needs no curve value: with the default ease the object stands
    // somewhere short of 4.
    const float x = go.transform().position().x;
    go.SetActive(false);
    // Called before another frame runs, so Complete itself has to notice that the object is
    // inactive. It then ends the tween as a loss, with no jump and no OnComplete.
    t.Complete();
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(go.transform().position().x, x);
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, KillAllOnAnObjectLeavesOthersRunning) {
    GameObject& a = Create("a");
    GameObject& b = Create("b");
    Tween ta1 = tweens.MoveX(a.transform(), 4, 1);
    // Moves nothing on a, but its link is enough for KillAll(a) to find it.
    Tween ta2 = tweens.Value(0.0f, 1.0f, 1, [](float) {}).SetLink(a);
    Tween tb = tweens.MoveX(b.transform(), 4, 1);
    tweens.KillAll(a);
    EXPECT_FALSE(ta1.IsActive());
    EXPECT_FALSE(ta2.IsActive());
    EXPECT_TRUE(tb.IsActive());
    tweens.KillAll();
    EXPECT_FALSE(tb.IsActive());
    // The tweens were killed before their first frame, so neither object may have moved.
    Run(1);
    EXPECT_EQ(a.transform().position().x, 0);
    EXPECT_EQ(b.transform().position().x, 0);
}

// Four callbacks change the set of tweens while it is being updated. In the first frame, self
// kills itself and swapper replaces its own callback. In the second, the tween on a completes,
// kills victim before its turn and creates a tween that waits for the third.
TEST_F(TweenTest, CallbacksMayKillAndCreateTweensDuringTheUpdate) {
    GameObject& a = Create("a");
    GameObject& b = Create("b");
    GameObject& c = Create("c");
    Tween victim, created;
    tweens.MoveX(a.transform(), 1, 0.5f).OnComplete([&] {
        victim.Kill();  // comes later in the same pass
        created = tweens.MoveX(c.transform(), 4, 1).SetEase(Ease::Linear);
    });
    victim = tweens.MoveX(b.transform(), 4, 1).SetEase(Ease::Linear);
    int selfCompleted = 0;
    // Declared before it is assigned, so that the callback can refer to the handle it belongs to.
    Tween self;
    self = tweens.Value(0.0f, 1.0f, 1, [](float) {}).OnUpdate([&] { self.Kill(); }).OnComplete([&] {
        ++selfCompleted;
    });
    std::vector<std::string> log;
    // Captured by value below, so the text lives in the closure. If replacing the callback freed
    // the closure while it runs, pushing this string would read released memory; a short string
    // might hide that.
    const std::string first = "first update, long enough to be stored on the heap";
    Tween swapper;
    swapper = tweens.Value(0.0f, 1.0f, 1, [](float) {}).OnUpdate([&log, &swapper, first] {
        swapper.OnUpdate([&log] { log.push_back("second"); });
        log.push_back(first);  // its own closure has just been replaced
    });
    Run(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{first, "second"}));
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(selfCompleted, 0);
    EXPECT_FALSE(victim.IsActive());
    EXPECT_EQ(b.transform().position().x, 1);  // moved in the first frame only
    EXPECT_TRUE(created.IsActive());
    EXPECT_EQ(c.transform().position().x, 0);  // starts next frame
    Run(0.25f);
    EXPECT_EQ(c.transform().position().x, 1);
    EXPECT_EQ(b.transform().position().x, 1);
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensOnly) {
    GameObject& scaled = Create("scaled");
    GameObject& unscaled = Create("unscaled");
    tweens.MoveX(scaled.transform(), 4, 1).SetEase(Ease::Linear);
    tweens.MoveX(unscaled.transform(), 4, 1).SetEase(Ease::Linear).SetUnscaledTime();
    world->time().SetTimeScale(0);
    Run(0.5f);
    EXPECT_EQ(scaled.transform().position().x, 0);
    // Half a second of real time on a one-second move to 4.
    EXPECT_EQ(unscaled.transform().position().x, 2);
    world->time().SetTimeScale(0.5f);
    Run(0.5f);
    // Half a second at half speed counts as 0.25 seconds, so x is 1.
    EXPECT_EQ(scaled.transform().position().x, 1);
}

TEST_F(TweenTest, HandlesOutliveTheirWorld) {
    GameObject& go = Create("mover");
    Tween t = tweens.MoveX(go.transform(), 4, 1);
    Tween seq = tweens.Sequence();
    Run(0.25f);
    // Destroys the manager along with the world. The fixture's tweens reference is dead from here
    // on, and only the handles may be used.
    world.reset();
    Tween empty;
    // One handle to a running tween, one to a sequence with no children and one that was never
    // attached. Each call has to do nothing yet still return a handle to chain from, and the
    // queries answer false or 0.
    for (Tween* h : {&t, &seq, &empty}) {
        h->SetEase(Ease::InQuad)
            .SetLoops(3)
            .SetDelay(1)
            .OnComplete([] { FAIL(); })
            .Append(t)
            .AppendInterval(1);
        h->Pause();
        h->Play();
        h->Complete();
        h->Kill(true);
        EXPECT_FALSE(h->IsActive());
        EXPECT_FALSE(h->IsPlaying());
        EXPECT_EQ(h->Elapsed(), 0);
        EXPECT_EQ(h->Duration(), 0);
    }
}

// Stops its tween as a component tearing down would.
struct TweenOwner : Component {
    Tween tween;
    bool killOnDisable = false;
    // Written while the world is being destroyed, so it must point to something that outlives the
    // world.
    bool* activeAfterDestroy = nullptr;
    void OnDisable() override {
        if (killOnDisable) tween.Kill();
    }
    // Runs after OnDisable, so with killOnDisable set the tween has already ended and Kill(true)
    // completes nothing.
    void OnDestroy() override {
        tween.Kill(true);
        *activeAfterDestroy = tween.IsActive();
    }
};

TEST(TweenTeardownTest, ComponentsMayStopTweensWhileTheWorldIsTornDown) {
    struct Case {
        const char* name;
        bool managerGoesFirst;
        bool killOnDisable;
        int completions;
    };
    // Kill(true) in OnDestroy can complete the tween only if the manager still exists and
    // OnDisable has not killed it first, which leaves one completion in the first case and none in
    // the others.
    const Case cases[] = {
        {"completed in OnDestroy", false, false, 1},
        {"killed in OnDisable", false, true, 0},
        {"manager already gone", true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The registry, the counter and the flag stand outside the block below because the world's
        // destruction at its end still uses them.
        ComponentRegistry registry;
        int completed = 0;
        // Starts as true, so finding false later proves that OnDestroy ran and saw an ended tween.
        bool activeAfterDestroy = true;
        {
            auto world = std::make_unique<World>(registry);
            std::unique_ptr<TweenManager> outside;
            TweenManager* tweens = nullptr;
            if (c.managerGoesFirst) {
                // Kept out of the world's systems, so that it can be destroyed while the world and
                // its components are still alive.
                outside = std::make_unique<TweenManager>();
                tweens = outside.get();
            } else {
                tweens = &world->AddSystem<TweenManager>();
            }
            GameObject& go = world->CreateGameObject("owner");
            auto& owner = go.AddComponent<TweenOwner>();
            owner.killOnDisable = c.killOnDisable;
            owner.activeAfterDestroy = &activeAfterDestroy;
            owner.tween = tweens->MoveX(go.transform(), 4, 1).OnComplete([&] { ++completed; });
            world->Frame(0.25f);
            // World::Frame does not reach a manager that is not one of its systems, so its update
            // is called by hand.
            if (outside) outside->AfterSequences(*world);
            // One frame of a one-second tween has passed, so teardown meets it half done, not
            // finished.
            EXPECT_TRUE(owner.tween.IsActive());
            // The manager goes here, before the world. In the other cases the pointer is null and
            // this does nothing.
            outside.reset();
        }
        EXPECT_EQ(completed, c.completions);
        EXPECT_FALSE(activeAfterDestroy);
    }
}

}  // namespace
}  // namespace ew
