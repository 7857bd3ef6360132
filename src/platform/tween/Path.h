#pragma once
// A curve through points, sampled into a polyline that is walked at constant speed.
#include <vector>

#include "platform/core/Math.h"

namespace ew {

enum class PathType { Linear, CatmullRom };
enum class PathMode { Open, Closed };  // Closed adds a segment from the last point back to the first

class Path {
public:
    // pointsPerSegment: samples taken on each Catmull-Rom segment (at least 1); a linear path
    // keeps its points as they are.
    Path(std::vector<Vec3> points, PathType type, PathMode mode, int pointsPerSegment);

    // The point at this fraction of the length (clamped to [0, 1]); 1 gives the last sample exactly.
    Vec3 PointAt(float fraction) const;
    float Length() const { return distances_.empty() ? 0 : distances_.back(); }
    // The sampled polyline; every given point is one of its samples.
    const std::vector<Vec3>& samples() const { return samples_; }

private:
    std::vector<Vec3> samples_;
    std::vector<float> distances_;  // length along the polyline up to each sample
};

}  // namespace ew
