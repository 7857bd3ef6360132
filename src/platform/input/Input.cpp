/*
 * Turns queued pointer events into the pointer and touch state of one frame. Update clears the
 * one-frame flags, drops a contact that lifted in the frame before, and feeds the pending events
 * in order to Apply until one has to wait; that one and those behind it stay queued. The contact,
 * touch and position carry over between frames, while down_ and up_ last for a single Update.
 */
#include "platform/input/Input.h"

#include <stdexcept>
#include <string>

namespace ew {

void Input::Update() {
    down_ = false;
    up_ = false;
    if (contactEnded_) {
        contact_.reset();
        touch_.reset();
        contactEnded_ = false;
    }
    // Must come before the events are applied: a move or a release of this frame then overwrites
    // it, and a finger without events stays Stationary.
    if (touch_) touch_->phase = TouchPhase::Stationary;

    bool changedThisFrame = false;
    while (!pending_.empty() && Apply(pending_.front(), changedThisFrame)) pending_.pop_front();
}

// The finger id is compared for touch only, as a mouse has just one contact.
bool Input::Matches(const InputEvent& event) const {
    return contact_ && contact_->source == event.source &&
           (event.source == PointerSource::Mouse || contact_->fingerId == event.fingerId);
}

bool Input::Apply(const InputEvent& event, bool& changedThisFrame) {
    // The release position holds for the frame of the release.
    if (contactEnded_) return false;
    switch (event.kind) {
        case InputEvent::Kind::PointerDown:
            // True means consumed, so the press is dropped for good; its later moves and release
            // fail Matches and go the same way.
            if (contact_) return true;  // another contact is tracked
            if (changedThisFrame) return false;
            contact_ = Contact{event.source, event.fingerId};
            position_ = event.position;
            down_ = true;
            changedThisFrame = true;
            if (event.source == PointerSource::Touch)
                touch_ = Touch{event.fingerId, event.position, TouchPhase::Began};
            return true;
        case InputEvent::Kind::PointerMove:
            if (Matches(event)) {
                position_ = event.position;
                if (touch_) {
                    touch_->position = event.position;
                    // A move in the frame of the press updates the position but keeps Began, so
                    // the start of the touch is not hidden.
                    if (touch_->phase != TouchPhase::Began) touch_->phase = TouchPhase::Moved;
                }
            } else if (!contact_ && event.source == PointerSource::Mouse) {
                position_ = event.position;  // a hovering mouse still moves the pointer
            }
            return true;
        case InputEvent::Kind::PointerUp:
            if (!Matches(event)) return true;
            if (changedThisFrame) return false;
            position_ = event.position;
            up_ = true;
            // contact_ and touch_ are kept until the next Update, so GetTouch can still report
            // Ended while GetPointer is already false.
            contactEnded_ = true;
            changedThisFrame = true;
            if (touch_) {
                touch_->position = event.position;
                touch_->phase = TouchPhase::Ended;
            }
            return true;
    }
    return true;
}

void Input::SetScreenSize(int width, int height) {
    if (width < 0 || height < 0)
        throw std::invalid_argument("screen size " + std::to_string(width) + "x" + std::to_string(height) +
                                    " is negative");
    screenWidth_ = width;
    screenHeight_ = height;
}

int Input::TouchCount() const {
    return touch_ ? 1 : 0;
}

const Touch& Input::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount())
        throw std::out_of_range("touch " + std::to_string(index) + " of " + std::to_string(TouchCount()));
    return *touch_;
}

bool Input::IsPointerOverUi() const {
    return overUiTest_ ? overUiTest_(position_) : false;
}

}  // namespace ew
