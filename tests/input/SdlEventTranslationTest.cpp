/*
 * Feeds hand-built SDL events to TranslateSdlEvent and compares the result with the expected
 * InputEvent, or with nothing where the event must be ignored. The small builders fill the union
 * member that matches the event type, and one table runs all the cases. SDL measures y from the
 * top, whereas the results measure it from the bottom.
 */
#include <SDL_touch.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/input/SdlEventTranslation.h"
#include "support/MathAsserts.h"

namespace ew {
namespace {

using Kind = InputEvent::Kind;
// Width and height differ so that a mix-up of the two axes changes the results.
constexpr Vec2 kScreen{100, 200};

// The default device id of 0 stands for a real mouse; SDL marks mouse events it makes from touches
// with SDL_TOUCH_MOUSEID.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window, not pixels. The default touch id only has
// to differ from SDL_MOUSE_TOUCHID.
SDL_Event FingerEvent(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

struct Case {
    std::string name;
    SDL_Event event;
    std::optional<InputEvent> expected;
};

// A mouse y of 30 becomes 200 - 30 = 170, and a finger at (0.25, 0.75) becomes (0.25 * 100, 0.25 *
// 200) = (25, 50). Events SDL derives from the other device are dropped, as one touch would
// otherwise count twice.
TEST(TranslateSdlEvent, ConvertsToBottomLeftPixels) {
    const Case cases[] = {
        {"left press", MouseButton(SDL_MOUSEBUTTONDOWN, 10, 30),
         InputEvent::Mouse(Kind::PointerDown, {10, 170})},
        {"left release", MouseButton(SDL_MOUSEBUTTONUP, 0, 0), InputEvent::Mouse(Kind::PointerUp, {0, 200})},
        {"bottom-right", MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200),
         InputEvent::Mouse(Kind::PointerDown, {100, 0})},
        {"motion", MouseMotion(25, 50), InputEvent::Mouse(Kind::PointerMove, {25, 150})},
        {"finger down", FingerEvent(SDL_FINGERDOWN, 3, 0.25f, 0.75f),
         InputEvent::Finger(Kind::PointerDown, 3, {25, 50})},
        {"finger motion", FingerEvent(SDL_FINGERMOTION, 3, 0.5f, 0.0f),
         InputEvent::Finger(Kind::PointerMove, 3, {50, 200})},
        {"finger up", FingerEvent(SDL_FINGERUP, 4, 1.0f, 1.0f),
         InputEvent::Finger(Kind::PointerUp, 4, {100, 0})},
        {"right button", MouseButton(SDL_MOUSEBUTTONDOWN, 10, 30, SDL_BUTTON_RIGHT), std::nullopt},
        {"middle release", MouseButton(SDL_MOUSEBUTTONUP, 10, 30, SDL_BUTTON_MIDDLE), std::nullopt},
        {"press made from touch",
         MouseButton(SDL_MOUSEBUTTONDOWN, 10, 30, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), std::nullopt},
        {"motion made from touch", MouseMotion(10, 30, SDL_TOUCH_MOUSEID), std::nullopt},
        {"finger made from mouse", FingerEvent(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID),
         std::nullopt},
        {"key",
         [] {
             SDL_Event e{};
             e.type = SDL_KEYDOWN;
             return e;
         }(),
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<InputEvent> got = TranslateSdlEvent(c.event, kScreen);
        // Stops the test on a mismatch, so the comparisons below never read an empty optional.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (!got) continue;
        EXPECT_EQ(got->kind, c.expected->kind);
        EXPECT_EQ(got->source, c.expected->source);
        EXPECT_EQ(got->fingerId, c.expected->fingerId);
        EXPECT_EQ(got->position, c.expected->position);
    }
}

}  // namespace
}  // namespace ew
