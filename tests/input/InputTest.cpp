/*
 * Drives Input with queued mouse and finger events and checks the pointer and touch state after
 * each world frame. Events are queued first, and the frame then takes as many as fit: a press and
 * its release never share a frame, and what follows a release waits. Mouse and touch feed one
 * pointer, which belongs to whichever pressed first until that one lifts. The table tests depend
 * on row order, because each row continues from the state the previous one left.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <vector>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "support/MathAsserts.h"

namespace ew {
namespace {

using Kind = InputEvent::Kind;

// Down and up are true only in the frame of the change, while held covers the press frame and
// those after it, but not the release frame.
struct PointerState {
    bool down, held, up;
    Vec2 position;
};

// Input driven through the World's frame, as the app drives it.
class InputTest : public testing::Test {
protected:
    // Members are initialised in declaration order, so registry_ has to stay above world_, and
    // world_ above input_, which refers to a system the world owns.
    InputTest() : world_(registry_), input_(world_.AddSystem<Input>()) {}

    // Queuing alone changes nothing a test can read; the state moves on when the world's frame
    // runs. Calling this without events lets a frame pass, which also takes events left waiting
    // from earlier.
    void Frame(const std::vector<InputEvent>& events = {}) {
        for (const auto& e : events) input_.Queue(e);
        world_.Frame(1.0f / 60.0f);
    }
    void ExpectPointer(const PointerState& expected) const {
        EXPECT_EQ(input_.GetPointerDown(), expected.down);
        EXPECT_EQ(input_.GetPointer(), expected.held);
        EXPECT_EQ(input_.GetPointerUp(), expected.up);
        EXPECT_EQ(input_.PointerPosition(), expected.position);
    }
    // Each frame's events and the pointer state after it.
    void Run(const std::vector<std::pair<std::vector<InputEvent>, PointerState>>& frames) {
        for (std::size_t i = 0; i < frames.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "frame " << i);
            Frame(frames[i].first);
            ExpectPointer(frames[i].second);
        }
    }

    ComponentRegistry registry_;
    World world_;
    Input& input_;
};

InputEvent Mouse(Kind kind, float x, float y) {
    return InputEvent::Mouse(kind, {x, y});
}
InputEvent Finger(Kind kind, std::int64_t id, float x, float y) {
    return InputEvent::Finger(kind, id, {x, y});
}

TEST_F(InputTest, PressHoldAndReleaseOverFrames) {
    Run({
        {{Mouse(Kind::PointerMove, 5, 6)}, {false, false, false, {5, 6}}},  // hovering
        {{Mouse(Kind::PointerDown, 10, 20)}, {true, true, false, {10, 20}}},
        {{}, {false, true, false, {10, 20}}},
        {{Mouse(Kind::PointerMove, 15, 25)}, {false, true, false, {15, 25}}},
        {{Mouse(Kind::PointerUp, 30, 40)}, {false, false, true, {30, 40}}},
        {{}, {false, false, false, {30, 40}}},
    });
}

// Each frame takes at most one press or release, so a fast tap is not lost. The four events need
// four frames: the press at (1, 1) shows first, its release at (2, 2) in the next frame, and so
// on, with the fifth frame idle.
TEST_F(InputTest, TapsQueuedInOneFrameAreSpreadOverFrames) {
    Run({
        {{Mouse(Kind::PointerDown, 1, 1), Mouse(Kind::PointerUp, 2, 2), Mouse(Kind::PointerDown, 3, 3),
          Mouse(Kind::PointerUp, 4, 4)},
         {true, true, false, {1, 1}}},
        {{}, {false, false, true, {2, 2}}},
        {{}, {true, true, false, {3, 3}}},
        {{}, {false, false, true, {4, 4}}},
        {{}, {false, false, false, {4, 4}}},
    });
}

// A move after a press is taken in the same frame, so frame 0 ends at (2, 2). A release closes its
// frame: frame 1 reports (3, 3), and the move to (9, 9) shows only in frame 2.
TEST_F(InputTest, MovesAfterAReleaseWaitSoTheReleasePositionHolds) {
    Run({
        {{Mouse(Kind::PointerDown, 1, 1), Mouse(Kind::PointerMove, 2, 2)}, {true, true, false, {2, 2}}},
        {{Mouse(Kind::PointerUp, 3, 3), Mouse(Kind::PointerMove, 9, 9)}, {false, false, true, {3, 3}}},
        {{}, {false, false, false, {9, 9}}},
    });
}

// While finger 7 is down, finger 8 and the mouse change neither the count nor the position. The
// lifted finger stays readable as Ended for one frame, with held already false, and the count
// drops to 0 in the next. Finger 9 presses and moves within one frame: the phase stays Began, but
// the position is already the moved one, (21, 31).
TEST_F(InputTest, FirstFingerIsTrackedUntilItLifts) {
    struct Step {
        std::vector<InputEvent> events;
        int touchCount;
        TouchPhase phase;  // of touch 0 when there is one
        Vec2 position;
        bool held;
    };
    const Step steps[] = {
        {{Finger(Kind::PointerDown, 7, 10, 10)}, 1, TouchPhase::Began, {10, 10}, true},
        {{Finger(Kind::PointerDown, 8, 50, 50)}, 1, TouchPhase::Stationary, {10, 10}, true},
        {{Finger(Kind::PointerMove, 8, 60, 60)}, 1, TouchPhase::Stationary, {10, 10}, true},
        {{Finger(Kind::PointerMove, 7, 12, 14)}, 1, TouchPhase::Moved, {12, 14}, true},
        {{Finger(Kind::PointerUp, 8, 60, 60)}, 1, TouchPhase::Stationary, {12, 14}, true},
        {{Mouse(Kind::PointerDown, 90, 90), Mouse(Kind::PointerUp, 90, 90)},
         1,
         TouchPhase::Stationary,
         {12, 14},
         true},
        {{Finger(Kind::PointerUp, 7, 13, 15)}, 1, TouchPhase::Ended, {13, 15}, false},
        {{}, 0, TouchPhase::Ended, {13, 15}, false},
        {{Finger(Kind::PointerDown, 9, 20, 30), Finger(Kind::PointerMove, 9, 21, 31)},
         1,
         TouchPhase::Began,
         {21, 31},
         true},
        {{Finger(Kind::PointerMove, 9, 22, 32)}, 1, TouchPhase::Moved, {22, 32}, true},
    };
    // One id for each step. The 0 belongs to the step without a touch, where the loop moves on
    // before comparing it.
    const std::int64_t trackedIds[] = {7, 7, 7, 7, 7, 7, 7, 0, 9, 9};
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(testing::Message() << "frame " << i);
        Frame(steps[i].events);
        // This must stop the test on a mismatch, since GetTouch throws for an index outside the
        // count.
        ASSERT_EQ(input_.TouchCount(), steps[i].touchCount);
        EXPECT_EQ(input_.GetPointer(), steps[i].held);
        EXPECT_EQ(input_.PointerPosition(), steps[i].position);
        if (steps[i].touchCount == 0) continue;
        const Touch& touch = input_.GetTouch(0);
        EXPECT_EQ(touch.fingerId, trackedIds[i]);
        EXPECT_EQ(touch.phase, steps[i].phase);
        EXPECT_EQ(touch.position, steps[i].position);
    }
}

TEST_F(InputTest, TouchPressAndReleaseDriveThePointer) {
    Frame({Finger(Kind::PointerDown, 3, 5, 5)});
    EXPECT_TRUE(input_.GetPointerDown());
    Frame({Finger(Kind::PointerUp, 3, 6, 6)});
    EXPECT_TRUE(input_.GetPointerUp());
    EXPECT_EQ(input_.GetTouch(0).phase, TouchPhase::Ended);
}

// The reverse of the finger case: while the mouse button is down, a finger is not even counted as
// a touch, and lifting it must not release the pointer.
TEST_F(InputTest, MouseHoldsThePointerAgainstFingers) {
    Frame({Mouse(Kind::PointerDown, 1, 2)});
    Frame({Finger(Kind::PointerDown, 4, 50, 50), Finger(Kind::PointerMove, 4, 60, 60)});
    EXPECT_EQ(input_.TouchCount(), 0);
    EXPECT_EQ(input_.PointerPosition(), Vec2(1, 2));
    Frame({Finger(Kind::PointerUp, 4, 60, 60)});
    EXPECT_FALSE(input_.GetPointerUp());
    EXPECT_TRUE(input_.GetPointer());
}

TEST_F(InputTest, GetTouchOutsideTheCountThrows) {
    EXPECT_THROW(input_.GetTouch(0), std::out_of_range);
    Frame({Finger(Kind::PointerDown, 1, 0, 0)});
    EXPECT_NO_THROW(input_.GetTouch(0));
    // The argument is an index, not a finger id: the finger has id 1, yet only index 0 is valid.
    EXPECT_THROW(input_.GetTouch(1), std::out_of_range);
    EXPECT_THROW(input_.GetTouch(-1), std::out_of_range);
}

TEST_F(InputTest, ScreenSize) {
    input_.SetScreenSize(1080, 1920);
    EXPECT_EQ(input_.ScreenWidth(), 1080);
    EXPECT_EQ(input_.ScreenHeight(), 1920);
    EXPECT_THROW(input_.SetScreenSize(-1, 10), std::invalid_argument);
}

// Without a test installed the answer is false. With one, a single query per frame leads to a
// single call, which is why exactly two positions are recorded.
TEST_F(InputTest, OverUiAsksTheTestWithThePointerPosition) {
    EXPECT_FALSE(input_.IsPointerOverUi());
    std::vector<Vec2> asked;
    input_.SetOverUiTest([&](Vec2 p) {
        asked.push_back(p);
        return p.x < 100 && p.y < 50;  // a bar along the bottom-left
    });
    Frame({Mouse(Kind::PointerMove, 40, 20)});
    EXPECT_TRUE(input_.IsPointerOverUi());
    Frame({Mouse(Kind::PointerMove, 40, 80)});
    EXPECT_FALSE(input_.IsPointerOverUi());
    EXPECT_EQ(asked, (std::vector<Vec2>{{40, 20}, {40, 80}}));
    // Passing null removes the test, so (40, 20), which counted as over the UI before, no longer
    // does.
    input_.SetOverUiTest(nullptr);
    Frame({Mouse(Kind::PointerMove, 40, 20)});
    EXPECT_FALSE(input_.IsPointerOverUi());
}

}  // namespace
}  // namespace ew
