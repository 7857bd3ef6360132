/*
 * Samples the points into a polyline once, in the constructor, together with the running length at
 * each sample. Lookups then search those lengths instead of the curve parameter, so equal steps in
 * the fraction cover equal distances however unevenly the points are spaced. Both vectors have the
 * same size and are not changed afterwards.
 */
#include "platform/tween/Path.h"

#include <algorithm>
#include <cstddef>

namespace ew {

namespace {

// Gives p1 at u = 0 and p2 at u = 1; p0 and p3 only shape the slopes there, which at p1 is (p2 -
// p0) / 2.
Vec3 CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float u) {
    const float u2 = u * u;
    const float u3 = u2 * u;
    return 0.5f * (2.0f * p1 + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

}  // namespace

Path::Path(std::vector<Vec3> points, PathType type, PathMode mode, int pointsPerSegment) {
    const bool closed = mode == PathMode::Closed && points.size() > 1;
    const std::size_t count = points.size();
    if (type == PathType::Linear || count < 2) {
        // The count and the closed flag are taken before this move, which may leave points empty.
        samples_ = std::move(points);
        if (closed) samples_.push_back(samples_.front());
    } else {
        const int steps = std::max(1, pointsPerSegment);
        // Four points make 3 segments when open and 4 when closed; at 10 steps that is 31 or 41
        // samples.
        const std::size_t segments = closed ? count : count - 1;
        // Open ends repeat their end point as the missing neighbour; closed paths wrap around.
        auto at = [&](std::ptrdiff_t i) -> const Vec3& {
            const auto n = static_cast<std::ptrdiff_t>(count);
            if (closed) return points[static_cast<std::size_t>((i % n + n) % n)];
            return points[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(i, 0, n - 1))];
        };
        samples_.reserve(segments * static_cast<std::size_t>(steps) + 1);
        for (std::size_t s = 0; s < segments; ++s) {
            const auto i = static_cast<std::ptrdiff_t>(s);
            samples_.push_back(at(i));  // exact, so the polyline meets every point
            for (int k = 1; k < steps; ++k)
                samples_.push_back(CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2),
                                              static_cast<float>(k) / static_cast<float>(steps)));
        }
        // The loop leaves out the end of the last segment. This index is the last point when open
        // and wraps to the first when closed.
        samples_.push_back(at(static_cast<std::ptrdiff_t>(segments)));
    }
    distances_.reserve(samples_.size());
    float total = 0;
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        if (i > 0) total += glm::length(samples_[i] - samples_[i - 1]);
        distances_.push_back(total);
    }
}

Vec3 Path::PointAt(float fraction) const {
    if (samples_.empty()) return Vec3(0);
    const float total = Length();
    if (fraction <= 0 || total <= 0) return samples_.front();
    if (fraction >= 1) return samples_.back();
    const float distance = fraction * total;
    // The first sample beyond the distance ends the piece that holds it (zero-length pieces are skipped).
    const auto next = std::upper_bound(distances_.begin(), distances_.end(), distance);
    // Rounding can bring the distance up to the total, and then no sample lies beyond it.
    if (next == distances_.end()) return samples_.back();
    const auto i = static_cast<std::size_t>(next - distances_.begin());
    // The first length is 0, so i is at least 1, and the divisor is above 0 because the two
    // lengths lie on either side of the distance. With lengths 0, 2, 5 and fraction 0.5, the
    // distance is 2.5, i is 2 and t is 0.5 / 3.
    const float t = (distance - distances_[i - 1]) / (distances_[i] - distances_[i - 1]);
    return samples_[i - 1] * (1 - t) + samples_[i] * t;
}

}  // namespace ew
