/*
 * Runs a delay line with a low-pass filter in its feedback path and estimates how long it rings.
 */
#include "soundgen/Echo.h"

#include <cmath>

namespace ew::soundgen {

void Echo::AddTo(const std::vector<float>& send, std::vector<float>& out, int sampleRate) const {
    const auto d = static_cast<std::size_t>(std::lround(delay * sampleRate));
    if (d == 0) return;
    std::vector<float> wet(send.size(), 0.0f);
    double damped = 0;
    // Starting at d keeps n - d in range; a delay longer than `send` adds nothing.
    for (std::size_t n = d; n < send.size(); ++n) {
        damped += (1.0 - damping) * (wet[n - d] - damped);
        wet[n] = static_cast<float>(send[n - d] + feedback * damped);
        out[n] += wet[n];
    }
}

// With delay and feedback both 0.5, ten further repeats are needed, giving 5.5 seconds.
double Echo::TailSeconds() const {
    if (delay <= 0) return 0;
    if (feedback <= 0.001) return delay;
    // Repeats needed for feedback^n to reach 1/1000.
    return delay * (1.0 + std::ceil(std::log(0.001) / std::log(feedback)));
}

}  // namespace ew::soundgen
