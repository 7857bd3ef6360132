#pragma once
// From SDL's events to Input's: the windowed app's bridge.
#include <SDL_events.h>

#include <optional>

#include "platform/core/Math.h"
#include "platform/input/InputEvent.h"

namespace ew {

// Translates left-button mouse presses, releases and motion, and finger down, up and motion;
// anything else gives nothing, as do mouse events SDL synthesises from touch (SDL_TOUCH_MOUSEID)
// and touch events it synthesises from the mouse (SDL_MOUSE_TOUCHID), so nothing counts twice.
// screenSize is in pixels, in the units of SDL's mouse coordinates. SDL's y runs down from the
// top; the result's runs up from the bottom: y = height - sdlY for the mouse, and
// (x * width, (1 - y) * height) for a finger's normalised coordinates.
std::optional<InputEvent> TranslateSdlEvent(const SDL_Event& event, Vec2 screenSize);

}  // namespace ew
