#pragma once
// A named animation of the nodes under an animated root: keyframed local translation, rotation
// and scale per node, addressed by the node's path of names below the root ("Body/Arm.L"; "" is
// the root itself), plus events that call a named method when playback passes their time.
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace ew {

// The optional argument an animation event passes to its handler.
struct AnimationEventArg {
    std::string stringValue;
    float floatValue = 0;
    int intValue = 0;
    friend bool operator==(const AnimationEventArg&, const AnimationEventArg&) = default;
};

struct AnimationEvent {
    float time = 0;  // seconds from the clip's start
    std::string function;
    AnimationEventArg arg;
};

enum class AnimatedProperty { Translation, Rotation, Scale };
enum class KeyInterpolation { Linear, Step };

struct AnimationChannel {
    std::string path;
    AnimatedProperty property = AnimatedProperty::Translation;
    KeyInterpolation interpolation = KeyInterpolation::Linear;
    std::vector<float> times;  // ascending, one per value
    // Translation and scale use x, y, z; rotations are quaternions stored as (x, y, z, w).
    std::vector<Vec4> values;

    // The value at time t (seconds); before the first key the first value, after the last the last.
    // Rotations are slerped along the shorter arc.
    Vec4 Sample(float t) const;
    Vec3 SampleVec3(float t) const { return Vec3(Sample(t)); }
    Quat SampleQuat(float t) const;
};

class AnimationClip {
public:
    std::string name;
    float length = 0;  // seconds
    bool loop = false;
    std::vector<AnimationChannel> channels;
    std::vector<AnimationEvent> events;

    // Time inside the clip for a playing time: wrapped for looping clips, held at the ends otherwise.
    float LocalTime(double playingTime) const;
    // A rotation channel value as a quaternion.
    static Quat ToQuat(const Vec4& xyzw) { return Quat(xyzw.w, xyzw.x, xyzw.y, xyzw.z); }
    static Vec4 FromQuat(const Quat& q) { return Vec4(q.x, q.y, q.z, q.w); }
};

}  // namespace ew
