/*
 * Checks sequences, which place tweens, intervals and callbacks on one timeline and drive them as
 * a single tween. Each test builds a timeline, advances the world with Run in frames of 0.25
 * seconds and compares positions with values worked out by hand. A tween handed to a sequence
 * stops running on its own, and its handle stays active until the sequence ends. Children must be
 * added before the sequence starts.
 */
#include <gtest/gtest.h>

#include "TweenFixture.h"

namespace ew {
namespace {

// Gives the tests two objects and short helpers. The moves are made linear because a tween's
// default curve is OutQuad, which would spoil the simple fractions expected here. The objects can
// be created in member initialisers because the base class has already built the world by then.
class SequenceTest : public TweenFixture {
protected:
    Tween MoveX(GameObject& go, float to, float duration) {
        return tweens.MoveX(go.transform(), to, duration).SetEase(Ease::Linear);
    }
    Tween MoveY(GameObject& go, float to, float duration) {
        return tweens.MoveY(go.transform(), to, duration).SetEase(Ease::Linear);
    }
    float X(GameObject& go) { return go.transform().position().x; }
    float Y(GameObject& go) { return go.transform().position().y; }

    GameObject& a = Create("a");
    GameObject& b = Create("b");
};

// The timeline is: a moves from 0 to 1, the interval lasts to 1.5, b moves from 1.5 to 2.5 while
// its scale runs from 1.5 to 2, and the callback sits at 2.5.
TEST_F(SequenceTest, AppendIntervalJoinAndCallbackTiming) {
    double calledAt = -1;
    int calls = 0, completed = 0;
    Tween first = MoveX(a, 4, 1);
    Tween seq = tweens.Sequence()
                    .Append(first)
                    .AppendInterval(0.5f)
                    .Append(MoveY(b, 2, 1))
                    .Join(tweens.Scale(b.transform(), 2, 0.5f).SetEase(Ease::Linear))
                    .AppendCallback([&] {
                        ++calls;
                        calledAt = world->time().time();
                    })
                    .OnComplete([&] { ++completed; });
    // 1 + 0.5 + 1; the joined scale is shorter than the move it starts with, so it adds nothing.
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);
    // Three tweens were made besides the sequence, but children are not counted.
    EXPECT_EQ(tweens.ActiveCount(), 1u);
    Run(0.5f);
    EXPECT_EQ(X(a), 2);
    EXPECT_TRUE(first.IsActive());
    Run(0.75f);  // 1.25: in the interval
    EXPECT_EQ(X(a), 4);
    EXPECT_EQ(Y(b), 0);
    Run(0.5f);  // 1.75
    // A quarter second into the move gives 2 * 0.25 = 0.5, and half way through the scale gives
    // 1.5.
    EXPECT_EQ(Y(b), 0.5f);
    EXPECT_EQ(b.transform().localScale().x, 1.5f);
    Run(0.25f);  // 2.0: the joined scale has ended
    EXPECT_EQ(Y(b), 1);
    EXPECT_EQ(b.transform().localScale().x, 2);
    EXPECT_EQ(calls, 0);
    Run(0.5f);  // 2.5
    EXPECT_EQ(Y(b), 2);
    EXPECT_EQ(calls, 1);
    // Exact equality works because ten steps of 0.25 add up without rounding.
    EXPECT_EQ(calledAt, 2.5);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(first.IsActive());
}

TEST_F(SequenceTest, InsertAndPrependIntervalPlaceChildrenThatNoLongerRunOnTheirOwn) {
    // PrependInterval shifts what is already placed: a now moves from 1 to 2 and b from 1.5 to
    // 2.5.
    Tween seq = tweens.Sequence().Append(MoveX(a, 4, 1)).Insert(0.5f, MoveY(b, 2, 1)).PrependInterval(1);
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);
    Run(0.75f);
    EXPECT_EQ(X(a), 0);
    EXPECT_EQ(Y(b), 0);
    Run(0.75f);  // 1.5
    EXPECT_EQ(X(a), 2);
    EXPECT_EQ(Y(b), 0);
    Run(0.5f);  // 2.0
    EXPECT_EQ(X(a), 4);
    EXPECT_EQ(Y(b), 1);
}

TEST_F(SequenceTest, ChildrenReadStartValuesWhenReachedAndIgnoreTheirOwnControls) {
    Tween second = MoveX(a, 8, 1);
    Tween seq = tweens.Sequence().Append(MoveX(a, 4, 1)).Append(second);
    // The sequence owns the timing of its children, so neither this kill nor the loops and delay
    // below change anything.
    second.Kill();
    second.SetLoops(3).SetDelay(2);
    Run(1.5f);
    EXPECT_TRUE(second.IsActive());
    EXPECT_EQ(X(a), 6);  // from 4, where the first child left it
    Run(0.5f);
    EXPECT_EQ(X(a), 8);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, LoopsRestartAndYoyoAtKnownTimes) {
    struct Case {
        LoopType type;
        float time;
        float x;
        int calls;  // of the callback placed at the end of the timeline
    };
    // Each timeline lasts 2 seconds, 0 to 4 and then 4 to 8. Yoyo at 2.5 is half a second into the
    // backward loop, so it shows timeline position 1.5, where x is 6. The backward loop passes the
    // callback without calling it, so yoyo ends with one call where restart has two.
    const Case cases[] = {
        {LoopType::Restart, 0.5f, 2, 0}, {LoopType::Restart, 1.5f, 6, 0}, {LoopType::Restart, 2.5f, 2, 1},
        {LoopType::Restart, 3.5f, 6, 1}, {LoopType::Restart, 4.0f, 8, 2}, {LoopType::Yoyo, 2.5f, 6, 1},
        {LoopType::Yoyo, 3.5f, 2, 1},    {LoopType::Yoyo, 4.0f, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.type == LoopType::Yoyo ? "yoyo" : "restart") << " at " << c.time);
        GameObject& go = Create("looper");
        int calls = 0, steps = 0;
        Tween seq = tweens.Sequence()
                        .Append(MoveX(go, 4, 1))
                        .Append(MoveX(go, 8, 1))
                        .AppendCallback([&] { ++calls; })
                        .SetLoops(2, c.type)
                        .OnStepComplete([&] { ++steps; });
        Run(c.time);
        EXPECT_FLOAT_EQ(X(go), c.x);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(steps, static_cast<int>(c.time / 2));
        // The callbacks refer to counters local to this pass of the loop, so the sequence must not
        // outlive it.
        seq.Kill();
    }
}

TEST_F(SequenceTest, RestartReturnsToTheStateBeforeTheFirstChild) {
    // Both children move the same axis; the first waits half a second on the timeline.
    tweens.Sequence().AppendInterval(0.5f).Append(MoveX(a, 4, 0.5f)).Append(MoveX(a, 8, 1)).SetLoops(2);
    Run(2);
    // The second loop begins at 2, so x must be back at 0, where the first child began, and not at
    // 4, which the second child read as its own start.
    EXPECT_EQ(X(a), 0);
    Run(0.25f);  // in the leading interval of the second loop
    EXPECT_EQ(X(a), 0);
    Run(0.5f);
    EXPECT_EQ(X(a), 2);
}

// The child on y has not begun when y is lost at 0.5. The whole sequence still ends, leaving x at
// 2 half way through its own move.
TEST_F(SequenceTest, SequenceEndsAsAWholeWhenAChildLosesItsObject) {
    enum class Loss { Deactivate, KillAllOnObject };
    for (Loss loss : {Loss::Deactivate, Loss::KillAllOnObject}) {
        SCOPED_TRACE(static_cast<int>(loss));
        GameObject& x = Create("x");
        GameObject& y = Create("y");
        int completed = 0;
        Tween seq =
            tweens.Sequence().Append(MoveX(x, 4, 1)).Append(MoveY(y, 2, 1)).OnComplete([&] { ++completed; });
        Run(0.5f);
        if (loss == Loss::Deactivate) y.SetActive(false);
        if (loss == Loss::KillAllOnObject) tweens.KillAll(y);
        Run(2);
        EXPECT_FALSE(seq.IsActive());
        EXPECT_EQ(X(x), 2);
        EXPECT_EQ(completed, 0);
    }
}

TEST_F(SequenceTest, ChildStopsBeforeTouchingAnObjectLostEarlierInTheSamePass) {
    // Both children start together and the one on a comes first. Its callback switches b off
    // before the joined child gets its turn, so b must stay at 0 and not reach 1.
    Tween seq = tweens.Sequence()
                    .Append(MoveX(a, 1, 0.25f).OnComplete([&] { b.SetActive(false); }))
                    .Join(MoveX(b, 4, 1));
    Run(0.25f);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(X(a), 1);
    EXPECT_EQ(X(b), 0);
}

TEST_F(SequenceTest, NestedSequenceRunsInItsPlace) {
    Tween inner = tweens.Sequence().Append(MoveX(a, 4, 1));
    Tween outer = tweens.Sequence().Append(inner).Append(MoveY(a, 2, 1));
    EXPECT_EQ(tweens.ActiveCount(), 1u);
    Run(0.5f);
    EXPECT_EQ(X(a), 2);
    Run(1);
    EXPECT_EQ(X(a), 4);
    EXPECT_EQ(Y(a), 1);
    // Loops may still be changed while the sequence runs. At 2.5 the second loop is half a second
    // in, so the inner move is half done and y is rewound to 0.
    outer.SetLoops(2);
    Run(1);  // 2.5: the second loop replays the inner sequence
    EXPECT_EQ(X(a), 2);
    EXPECT_EQ(Y(a), 0);
}

TEST_F(SequenceTest, CompleteRunsEveryChildToItsEnd) {
    int calls = 0, completed = 0;
    Tween seq = tweens.Sequence()
                    .Append(MoveX(a, 4, 1))
                    .AppendCallback([&] { ++calls; })
                    .Append(MoveY(b, 2, 1))
                    .OnComplete([&] { ++completed; });
    // No frame has run yet, so one call has to start the children, move them to their ends and
    // fire the callback placed between them.
    seq.Complete();
    EXPECT_EQ(X(a), 4);
    EXPECT_EQ(Y(b), 2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, StartedSequenceTakesNoMoreChildren) {
    Tween seq = tweens.Sequence().Append(MoveX(a, 4, 1));
    Run(0.25f);
    Tween late = MoveY(b, 2, 1);
    // Refused since the sequence has started: its duration stays 1, the interval is dropped and
    // the late tween stays independent.
    seq.Append(late).AppendInterval(3);
    EXPECT_FLOAT_EQ(seq.Duration(), 1);
    EXPECT_EQ(tweens.ActiveCount(), 2u);
    Run(0.5f);
    EXPECT_EQ(Y(b), 1);  // runs on its own
}

TEST_F(SequenceTest, DelayAndEaseApplyToTheWholeTimeline) {
    tweens.Sequence().Append(MoveX(a, 4, 1)).SetEase(Ease::InQuad).SetDelay(0.5f);
    Run(0.5f);
    EXPECT_EQ(X(a), 0);
    Run(0.5f);
    // The ease bends the time of the timeline itself: InQuad(0.5) = 0.25 puts the linear child a
    // quarter of the way, at x = 1.
    EXPECT_EQ(X(a), 4 * EaseValue(Ease::InQuad, 0.5f));
}

}  // namespace
}  // namespace ew
