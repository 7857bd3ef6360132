#pragma once
// The received poses of a remote object, kept in the order of the sender's network time, and the
// pose to show for a moment on that clock. A receiver shows its copy a little in the past (the
// interpolation delay), so that it nearly always has a state on either side of the moment:
//
//   buffer.Add(stream.Time(), {position, rotation});          // as each update arrives
//   if (auto pose = buffer.Sample(net.Time() - delay)) Show(*pose);   // every frame
//
// Between two states the position is interpolated linearly and the rotation spherically. Before
// the first state the first is shown. Past the last one the position goes on at the speed of the
// last two states for at most extrapolationLimit seconds and then holds; the rotation holds.
// A state further than teleportDistance from the one before it is a teleport: nothing is blended
// across it, the copy stays at the earlier state until the moment of the jump and then snaps.
// States may arrive in any order; a second state with the same time is dropped.
#include <cstddef>
#include <deque>
#include <optional>

#include "platform/core/Math.h"

namespace ew {

struct NetPose {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
};

class NetInterpolationBuffer {
public:
    struct Options {
        double extrapolationLimit = 0.25;  // seconds past the last state
        float teleportDistance = 5;        // units between neighbouring states
        std::size_t capacity = 32;         // states kept at most; the oldest goes first
    };

    NetInterpolationBuffer() = default;
    explicit NetInterpolationBuffer(Options options) : options_(options) {}

    // False, and nothing kept, for a time already held or one that is not finite.
    bool Add(double time, const NetPose& pose);
    // The pose at the moment; std::nullopt while nothing has arrived.
    std::optional<NetPose> Sample(double time) const;
    // Forgets the states no sample at `time` or later needs (the one in force then, and the one
    // before it for the extrapolation's speed, stay).
    void DropBefore(double time);
    void Clear() { states_.clear(); }

    std::size_t size() const { return states_.size(); }
    bool empty() const { return states_.empty(); }
    // The time of the newest state; 0 while empty.
    double LatestTime() const { return states_.empty() ? 0 : states_.back().time; }
    void SetOptions(const Options& options) { options_ = options; }

private:
    struct State {
        double time = 0;
        NetPose pose;
        bool teleport = false;  // too far from the state before it to blend towards
    };
    bool IsJump(const State& from, const State& to) const;

    Options options_;
    std::deque<State> states_;
};

}  // namespace ew
