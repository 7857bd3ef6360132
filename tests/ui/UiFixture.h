/*
 * Gives UI tests a ready world and short helpers for building canvases, images and buttons,
 * sending pointer events and comparing rectangles. A test builds its tree with the Make functions,
 * then drives it with Frame or the pointer helpers. Each pointer helper queues an event and runs a
 * frame, so its effect can be checked as soon as the call returns.
 */
#pragma once
// A World with Input and the UI system, UI trees built in code, and taps given in window pixels
// with the origin top-left (as a player sees the screen).
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTree.h"
#include "support/MathAsserts.h"

namespace ew {
// Stands in the namespace of UiRect because GoogleTest finds PrintTo through the argument's type;
// elsewhere a failed check would print raw bytes.
inline void PrintTo(const UiRect& r, std::ostream* os) {
    *os << "{x " << r.x << ", y " << r.y << ", w " << r.width << ", h " << r.height << "}";
}
}  // namespace ew

namespace ew::test {

// Each side is checked on its own and prints the whole actual rectangle, so one failure shows all
// four values.
inline void ExpectRectNear(const UiRect& actual, const UiRect& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << testing::PrintToString(actual);
    EXPECT_NEAR(actual.y, expected.y, tolerance) << testing::PrintToString(actual);
    EXPECT_NEAR(actual.width, expected.width, tolerance) << testing::PrintToString(actual);
    EXPECT_NEAR(actual.height, expected.height, tolerance) << testing::PrintToString(actual);
}

class UiTest : public testing::Test {
protected:
    explicit UiTest(bool withFont = false)
        : world(registry),
          input(world.AddSystem<Input>()),
          ui(world.AddSystem<UiSystem>(world, UiSystemOptions{withFont ? EMBERWALK_TEST_FONT : ""})) {
        RegisterUiComponents(registry);
        // The portrait size that positions in the tests assume; a test may set another one later.
        input.SetScreenSize(1080, 1920);
    }

    GameObject& MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
        GameObject& go = world.CreateGameObject(name);
        go.AddComponent<Canvas>().sortOrder = sortOrder;
        return go;
    }
    // A rectangle of the given size centred on `center` (canvas units, y up from the bottom-left),
    // anchored at the parent's bottom-left corner.
    GameObject& MakeRect(GameObject& parent, const std::string& name, Vec2 center, Vec2 size) {
        GameObject& go = world.CreateGameObject(name, &parent.transform());
        auto& rt = go.AddComponent<RectTransform>();
        // With both anchors on one point the parent's size adds nothing, so sizeDelta is the full
        // size.
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.anchoredPosition = center;
        rt.sizeDelta = size;
        return go;
    }
    GameObject& MakeImage(GameObject& parent, const std::string& name, Vec2 center, Vec2 size) {
        GameObject& go = MakeRect(parent, name, center, size);
        go.AddComponent<UiImage>();
        return go;
    }
    // The button sits on an object that also has an image, which gives the pointer something to
    // hit.
    Button& MakeButton(GameObject& parent, const std::string& name, Vec2 center, Vec2 size) {
        return MakeImage(parent, name, center, size).AddComponent<Button>();
    }

    void Frame() { world.Frame(1.0f / 60.0f); }
    void Pointer(InputEvent::Kind kind, Vec2 topLeft) {
        // Input counts y up from the bottom, so the given y is turned over: on a screen 1920 high,
        // 100 from the top becomes 1820. Every event uses finger 0.
        input.Queue(
            InputEvent::Finger(kind, 0, {topLeft.x, static_cast<float>(input.ScreenHeight()) - topLeft.y}));
        Frame();
    }
    void Down(Vec2 p) { Pointer(InputEvent::Kind::PointerDown, p); }
    void Move(Vec2 p) { Pointer(InputEvent::Kind::PointerMove, p); }
    void Up(Vec2 p) { Pointer(InputEvent::Kind::PointerUp, p); }
    // Takes two frames, one for the press and one for the release.
    void Tap(Vec2 p) {
        Down(p);
        Up(p);
    }
    // Throws if the object has no screen rectangle, which ends the test instead of tapping at a
    // made-up point.
    Vec2 CenterOf(const GameObject& go) const { return ScreenRectOf(go).value().center(); }

    // Members are built in this order: the world needs the registry, and the two references come
    // from systems added to the world.
    ComponentRegistry registry;
    World world;
    Input& input;
    UiSystem& ui;
};

}  // namespace ew::test
