/*
 * Keeps a sliding window of the latest samples and rescans it on each query, so a fast reply
 * counts only until newer ones push it out.
 */
#include "platform/net/NetClock.h"

namespace ew {

void NetClock::AddSample(double sentAt, double relayTime, double receivedAt) {
    const double roundTrip = receivedAt - sentAt;
    if (roundTrip < 0) return;  // not a reply to a request of this clock
    // Sent at 10.0, relay time 50.1, received at 10.2: offset is 50.1 + 0.1 - 10.2 = 40.0.
    samples_.push_back({roundTrip, relayTime + roundTrip / 2 - receivedAt});
    if (samples_.size() > kSamples) samples_.pop_front();
}

const NetClock::Sample* NetClock::Best() const {
    const Sample* best = nullptr;
    for (const Sample& s : samples_)
        if (!best || s.roundTrip < best->roundTrip) best = &s;
    return best;
}

double NetClock::Offset() const {
    const Sample* s = Best();
    return s ? s->offset : 0;
}

double NetClock::RoundTrip() const {
    const Sample* s = Best();
    return s ? s->roundTrip : 0;
}

}  // namespace ew
