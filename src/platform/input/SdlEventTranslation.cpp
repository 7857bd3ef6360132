/*
 * Picks the member of SDL's event union that belongs to the event's type and turns it into an
 * InputEvent. Buttons and fingers go through a helper each, which filters out unwanted sources and
 * converts the position; mouse motion is handled in the switch itself. No state is kept between
 * events.
 */
#include "platform/input/SdlEventTranslation.h"

#include <SDL_touch.h>

namespace ew {

namespace {

std::optional<InputEvent> FromMouseButton(const SDL_MouseButtonEvent& button, InputEvent::Kind kind,
                                          Vec2 screenSize) {
    if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) return std::nullopt;
    // In a window 720 high, SDL's y of 100 becomes 620.
    return InputEvent::Mouse(kind,
                             {static_cast<float>(button.x), screenSize.y - static_cast<float>(button.y)});
}

std::optional<InputEvent> FromFinger(const SDL_TouchFingerEvent& finger, InputEvent::Kind kind,
                                     Vec2 screenSize) {
    if (finger.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;
    // On a 1000 x 500 screen, a finger at (0.25, 0.1) lands at (250, 450).
    return InputEvent::Finger(kind, finger.fingerId,
                              {finger.x * screenSize.x, (1.0f - finger.y) * screenSize.y});
}

}  // namespace

std::optional<InputEvent> TranslateSdlEvent(const SDL_Event& event, Vec2 screenSize) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            return FromMouseButton(event.button, InputEvent::Kind::PointerDown, screenSize);
        case SDL_MOUSEBUTTONUP:
            return FromMouseButton(event.button, InputEvent::Kind::PointerUp, screenSize);
        case SDL_MOUSEMOTION:
            // No button is tested for motion, so a hovering mouse is passed on too, which Input
            // needs to move the pointer while nothing is down.
            if (event.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            return InputEvent::Mouse(
                InputEvent::Kind::PointerMove,
                {static_cast<float>(event.motion.x), screenSize.y - static_cast<float>(event.motion.y)});
        case SDL_FINGERDOWN:
            return FromFinger(event.tfinger, InputEvent::Kind::PointerDown, screenSize);
        case SDL_FINGERUP:
            return FromFinger(event.tfinger, InputEvent::Kind::PointerUp, screenSize);
        case SDL_FINGERMOTION:
            return FromFinger(event.tfinger, InputEvent::Kind::PointerMove, screenSize);
        default:
            return std::nullopt;
    }
}

}  // namespace ew
