#include "stage/SwitchFields.h"

#include <cmath>

namespace ew {

namespace {

// Beams in a stage room are a few units long; this bounds typos, not design.
constexpr double kMaxBeamDistance = 1000;

bool IsBeamDistance(const Json& v) {
    return v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= 0 &&
           v.get<double>() <= kMaxBeamDistance;
}

}  // namespace

FieldError FieldCodec<BeamDistance>::Check(const Json& v, const FieldCheckContext&) {
    if (!IsBeamDistance(v)) return "expected a distance from 0 to 1000";
    return FieldError{};
}

FieldError FieldCodec<BeamTextureLength>::Check(const Json& v, const FieldCheckContext&) {
    if (!IsBeamDistance(v) || v.get<double>() == 0) return "expected a length above 0, at most 1000";
    return FieldError{};
}

}  // namespace ew
