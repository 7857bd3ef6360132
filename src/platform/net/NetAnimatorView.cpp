/*
 * Carries the named Animator parameters from an object's owner to its copies. SerializeView writes
 * the current values on the owner; on a copy it reads them into a State and queues it by time, and
 * Update applies the queued states when they are due. Only values travel, in the order bools,
 * ints, floats, triggers, so both ends must list the same names in the same order.
 */
#include "platform/net/NetAnimatorView.h"

#include <algorithm>
#include <limits>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetTransformView.h"
#include "platform/net/NetworkView.h"

namespace ew {

namespace {

constexpr std::size_t kMaxPendingStates = 32;

}  // namespace

Animator* NetAnimatorView::FindAnimator() {
    if (!animator_) animator_ = gameObject().GetComponent<Animator>();
    return animator_.Get();
}

// Zero, when no interpolating transform sits beside this view, makes Update apply states as soon
// as it runs.
double NetAnimatorView::PlaybackDelay() const {
    const NetTransformView* transformView = gameObject().GetComponent<NetTransformView>();
    return transformView && transformView->interpolate ? transformView->interpolationDelay : 0.0;
}

void NetAnimatorView::SerializeView(NetStream& stream) {
    Animator* animator = FindAnimator();
    if (stream.IsWriting()) {
        if (!animator) return;
        for (const std::string& name : bools) stream.SendNext(animator->GetBool(name));
        for (const std::string& name : ints) stream.SendNext(static_cast<std::int32_t>(animator->GetInteger(name)));
        for (const std::string& name : floats) stream.SendNext(static_cast<double>(animator->GetFloat(name)));
        for (const std::string& name : triggers)
            stream.SendNext(static_cast<std::int32_t>(animator->TriggerCount(name)));
        return;
    }
    // What the update leaves out (a short or foreign stream) stays as the last one had it.
    State state = latest_;
    state.time = stream.Time();
    // Entries that no update has filled yet start from false or zero.
    state.bools.resize(bools.size(), false);
    state.ints.resize(ints.size(), 0);
    state.floats.resize(floats.size(), 0.0f);
    state.triggers.resize(triggers.size(), 0);
    // std::vector<bool> packs its bits and has no real bool to refer to, so each value goes
    // through a local.
    for (std::size_t i = 0; i < bools.size(); ++i) {
        bool b = state.bools[i];
        stream.Serialize(b);
        state.bools[i] = b;
    }
    for (std::int32_t& v : state.ints) stream.Serialize(v);
    for (float& v : state.floats) stream.Serialize(v);
    for (std::uint32_t& count : state.triggers) {
        // The count travels as a signed number; the casts keep its bits, so large counts survive
        // the trip.
        auto wire = static_cast<std::int32_t>(count);
        stream.Serialize(wire);
        count = static_cast<std::uint32_t>(wire);
    }
    if (state.time <= appliedTime_) return;  // overtaken by one already shown
    const auto at = std::lower_bound(pending_.begin(), pending_.end(), state.time,
                                     [](const State& s, double t) { return s.time < t; });
    // With 1.0 and 1.2 waiting, a state for 1.1 goes between them and a second one for 1.2 is
    // dropped.
    if (at != pending_.end() && at->time == state.time) return;
    // Only a state newer than all those waiting becomes the base for short updates. The copy must
    // be made before the move below.
    if (at == pending_.end()) latest_ = state;
    pending_.insert(at, std::move(state));
}

void NetAnimatorView::Update() {
    if (pending_.empty()) return;
    const NetClient* net = world().GetSystem<NetClient>();
    const NetworkView* view = gameObject().GetComponent<NetworkView>();
    // The owner drives its own Animator, so states left from before it took over are thrown away.
    if (!net || (view && view->IsMine())) {
        pending_.clear();
        return;
    }
    const double delay = PlaybackDelay();
    // At network time 10.0 with a delay of 0.1, states up to 9.9 are due. Without a clock or a
    // delay, infinity makes every state due at once.
    const double playback =
        net->HasTime() && delay > 0 ? net->Time() - delay : std::numeric_limits<double>::infinity();
    // Beyond the limit the oldest states are applied early, so the queue cannot grow without
    // bound.
    while (!pending_.empty() && (pending_.front().time <= playback || pending_.size() > kMaxPendingStates)) {
        Apply(pending_.front());
        appliedTime_ = pending_.front().time;
        pending_.pop_front();
    }
}

void NetAnimatorView::Apply(const State& state) {
    Animator* animator = FindAnimator();
    if (!animator) return;
    for (std::size_t i = 0; i < bools.size() && i < state.bools.size(); ++i) animator->SetBool(bools[i], state.bools[i]);
    for (std::size_t i = 0; i < ints.size() && i < state.ints.size(); ++i) animator->SetInteger(ints[i], state.ints[i]);
    for (std::size_t i = 0; i < floats.size() && i < state.floats.size(); ++i)
        animator->SetFloat(floats[i], state.floats[i]);
    seen_.resize(triggers.size(), 0);
    for (std::size_t i = 0; i < triggers.size() && i < state.triggers.size(); ++i) {
        // The count wraps round: a step back (an older state) fires nothing.
        const auto steps = static_cast<std::int32_t>(state.triggers[i] - seen_[i]);
        if (steps <= 0) continue;
        // Takes the whole count even when fewer sets are fired: a leap of 20 fires 8, and the
        // other 12 are not made up later.
        seen_[i] = state.triggers[i];
        for (std::uint32_t n = 0; n < std::min(static_cast<std::uint32_t>(steps), kMaxFiresPerUpdate); ++n)
            animator->SetTrigger(triggers[i]);
    }
}

}  // namespace ew
