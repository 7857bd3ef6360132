#pragma once
// The frame's pointer and touch state, built in BeginFrame from the events queued since the last
// frame. Mouse (left button) and touch both drive one primary pointer: the first contact that goes
// down is tracked until it lifts, and every other button or finger is ignored meanwhile; at most
// one touch is ever reported. Positions are pixels with the origin at the bottom-left and y up.
//
// At most one press or release happens per frame: a release queued after a press of the same
// frame, and every event queued after a release, wait for the next frame. So a down and an up
// queued for one frame give GetPointerDown this frame and GetPointerUp the next (a tap is never
// lost), and the release position holds for the frame of the release.
#include <deque>
#include <functional>
#include <optional>
#include <utility>

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/input/InputEvent.h"
#include "platform/input/Touch.h"

namespace ew {

class Input : public EngineSystem {
public:
    void Queue(const InputEvent& event) { pending_.push_back(event); }
    void BeginFrame(World&) override { Update(); }
    // The work of BeginFrame, for callers without a World.
    void Update();

    bool GetPointerDown() const { return down_; }
    bool GetPointer() const { return contact_.has_value() && !contactEnded_; }
    bool GetPointerUp() const { return up_; }
    // The last known position: of the tracked contact, or of the mouse when nothing is down.
    Vec2 PointerPosition() const { return position_; }

    // In pixels, for game code; the app sets it whenever the window's drawable size changes.
    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }

    // 1 while a finger is tracked and in the frame it lifts, else 0.
    int TouchCount() const;
    // Throws std::out_of_range unless index < TouchCount().
    const Touch& GetTouch(int index) const;

    // The UI toolkit answers whether a screen point lies on one of its elements; an empty function
    // removes the test.
    void SetOverUiTest(std::function<bool(Vec2 screenPoint)> test) { overUiTest_ = std::move(test); }
    // False when no test is set.
    bool IsPointerOverUi() const;

private:
    struct Contact {
        PointerSource source;
        std::int64_t fingerId;
    };

    bool Matches(const InputEvent& event) const;
    // Applies one event; false when it must wait for the next frame.
    bool Apply(const InputEvent& event, bool& changedThisFrame);

    std::deque<InputEvent> pending_;
    std::optional<Contact> contact_;
    bool contactEnded_ = false;  // the contact lifted this frame; dropped at the next one
    std::optional<Touch> touch_;
    bool down_ = false;
    bool up_ = false;
    Vec2 position_{0, 0};
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    std::function<bool(Vec2)> overUiTest_;
};

}  // namespace ew
