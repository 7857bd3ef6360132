#pragma once
// A token bucket: a steady rate with room for a short burst. The relay keeps one per client, the
// store one per address for registrations.
#include <chrono>

namespace ew::server {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(double perSecond, double burst, Clock::time_point now);

    // Takes one token; false when the bucket is empty (the message is over the rate).
    bool Take(Clock::time_point now);

private:
    double perSecond_;
    double burst_;
    double tokens_;
    Clock::time_point last_;
};

}  // namespace ew::server
