#pragma once
// The client's estimate of the relay's clock from time requests: each reply gives the relay's
// time at about the middle of the round trip, so offset = relayTime + roundTrip / 2 - receivedAt.
// The sample with the shortest round trip among the recent ones is trusted most (queueing only
// ever adds delay, and it adds it unevenly).
#include <cstddef>
#include <deque>

namespace ew {

class NetClock {
public:
    static constexpr std::size_t kSamples = 8;

    // A reply to a request sent at sentAt and received at receivedAt (local seconds).
    void AddSample(double sentAt, double relayTime, double receivedAt);
    void Reset() { samples_.clear(); }

    bool HasEstimate() const { return !samples_.empty(); }
    // Relay time minus local time; 0 before the first sample.
    double Offset() const;
    // Seconds of the round trip behind Offset; 0 before the first sample.
    double RoundTrip() const;
    double RelayTime(double localNow) const { return localNow + Offset(); }

private:
    struct Sample {
        double roundTrip;
        double offset;
    };
    const Sample* Best() const;

    std::deque<Sample> samples_;
};

}  // namespace ew
