#pragma once
// Easing curves: each maps linear progress in [0, 1] to eased progress, 0 at 0 and 1 at 1.
namespace ew {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InBounce,
    OutBounce,
    InOutBounce,
    // The curve of every tween that names none.
    Default = OutQuad,
};

// Eased progress at t (clamped to [0, 1]); the endpoints are exact for every curve.
float EaseValue(Ease ease, float t);

}  // namespace ew
