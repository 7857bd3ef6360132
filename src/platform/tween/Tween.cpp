/*
 * Forwards each handle call to the tween's state after locking the weak pointer, and does nothing
 * when no live state comes back. Two gates decide what passes: one accepts any live tween, the
 * other also turns away those nested in a sequence, and guards delay, looping, time source,
 * pausing and ending. Delay and relative mode are further refused once the tween has started. The
 * sequence builders turn child handles into states and differ mainly in the start time they pick.
 */
#include "platform/tween/Tween.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace ew {

// The returned pointer shares ownership, so the state outlives the caller's use of it even if the
// manager drops it meanwhile. An expired state and an ended one both give null.
std::shared_ptr<TweenState> Tween::Live() const {
    std::shared_ptr<TweenState> state = state_.lock();
    return state && state->Alive() ? state : nullptr;
}

std::shared_ptr<TweenState> Tween::TopLevel() const {
    std::shared_ptr<TweenState> state = Live();
    return state && !state->Nested() ? state : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto s = Live()) s->ease_ = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto s = TopLevel(); s && !s->Started()) s->delay_ = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (auto s = TopLevel()) {
        // Any negative count becomes -1: -3 gives -1, 0 gives 1, 4 stays 4.
        s->loops_ = count < 0 ? -1 : std::max(1, count);
        s->loopType_ = type;
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (auto s = Live(); s && !s->Started()) s->relative_ = relative;
    return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
    if (auto s = TopLevel()) s->unscaled_ = unscaled;
    return *this;
}

Tween& Tween::SetLink(GameObject& owner) {
    if (auto s = Live()) {
        s->link_ = &owner;
        s->hasLink_ = true;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto s = Live()) s->onComplete_ = std::move(callback);
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback) {
    if (auto s = Live()) s->onStepComplete_ = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (auto s = Live()) s->onUpdate_ = std::move(callback);
    return *this;
}

Tween& Tween::Append(const Tween& child) {
    // The timeline's present length is the child's start: after 2 seconds of content it begins at
    // 2.
    if (auto s = Live()) s->Adopt(child.Live(), s->duration());
    return *this;
}

Tween& Tween::Join(const Tween& child) {
    if (auto s = Live()) s->Adopt(child.Live(), s->lastStart());
    return *this;
}

Tween& Tween::Insert(float atSeconds, const Tween& child) {
    if (auto s = Live()) s->Adopt(child.Live(), atSeconds);
    return *this;
}

Tween& Tween::AppendInterval(float seconds) {
    if (auto s = Live()) s->AddInterval(seconds, false);
    return *this;
}

Tween& Tween::PrependInterval(float seconds) {
    if (auto s = Live()) s->AddInterval(seconds, true);
    return *this;
}

Tween& Tween::AppendCallback(std::function<void()> callback) {
    if (auto s = Live(); s && s->IsSequence() && !s->Started()) {
        // The callback travels as the completion of a tween with no action, length or target,
        // placed at the present end of the timeline.
        auto call = TweenState::MakeTween(nullptr, 0, nullptr);
        call->onComplete_ = std::move(callback);
        s->Adopt(call, s->duration(), false);
    }
    return *this;
}

void Tween::Kill(bool complete) {
    // Holding the state keeps it alive while its callbacks run.
    if (auto s = TopLevel()) {
        // Completing comes first, while the state is still alive; marking it killed then ends it
        // in either case.
        if (complete) s->Complete();
        s->MarkKilled();
    }
}

void Tween::Complete() {
    if (auto s = TopLevel()) s->Complete();
}

void Tween::Pause() {
    if (auto s = TopLevel()) s->paused_ = true;
}

void Tween::Play() {
    if (auto s = TopLevel()) s->paused_ = false;
}

bool Tween::IsActive() const {
    return Live() != nullptr;
}

bool Tween::IsPlaying() const {
    // Nested tweens answer the queries too, since these go through Live and not TopLevel.
    auto s = Live();
    return s && !s->Paused();
}

float Tween::Elapsed() const {
    auto s = Live();
    return s ? static_cast<float>(s->position()) : 0.0f;
}

float Tween::Duration() const {
    auto s = Live();
    return s ? static_cast<float>(s->duration()) : 0.0f;
}

}  // namespace ew
