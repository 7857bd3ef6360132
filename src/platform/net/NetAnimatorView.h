#pragma once
// Streams the parameters of its object's Animator that are named in its fields from the owner;
// the other members set them on their copy. Bools, ints and floats go as their values. A trigger
// goes as the count of its sets (Animator::TriggerCount), so none is lost on the unreliable
// stream channel: a receiver fires it once for every step of the count it has not seen yet, from
// whichever later update arrives. Beside a NetTransformView that interpolates, the states are
// played back as late as the transform's, so the copy changes its animation where it changes its
// way. Scene data:
//
//   {"type": "NetAnimatorView", "bools": ["Walk", "Run"], "triggers": ["Die"], "floats": [], "ints": []}
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/net/NetStream.h"

namespace ew {

class Animator;

class NetAnimatorView : public Component, public NetStreamHook {
public:
    std::vector<std::string> bools;
    std::vector<std::string> ints;
    std::vector<std::string> floats;
    std::vector<std::string> triggers;

    static void DescribeFields(FieldList<NetAnimatorView>& f) {
        f.Field("bools", &NetAnimatorView::bools)
            .Field("ints", &NetAnimatorView::ints)
            .Field("floats", &NetAnimatorView::floats)
            .Field("triggers", &NetAnimatorView::triggers);
    }

    // Steps of one trigger's count fired from one update at most: a count that leaps further is
    // no honest sender's (a walker sets a trigger a few times a second at most).
    static constexpr std::uint32_t kMaxFiresPerUpdate = 8;

    void SerializeView(NetStream& stream) override;
    void Update() override;

private:
    struct State {
        double time = 0;
        std::vector<bool> bools;
        std::vector<std::int32_t> ints;
        std::vector<float> floats;
        std::vector<std::uint32_t> triggers;
    };
    Animator* FindAnimator();
    void Apply(const State& state);
    // Seconds the received states wait before they are applied, on the network clock.
    double PlaybackDelay() const;

    Handle<Animator> animator_;
    State latest_;                   // the newest state received: what a short update leaves as it was
    std::deque<State> pending_;      // received, in time order, not yet applied
    double appliedTime_ = -1e300;    // the time of the last state applied
    std::vector<std::uint32_t> seen_;  // per trigger, the count fired up to
};

}  // namespace ew
