#pragma once
// Field types of stage data that carry their own check, so that a stage file with a bad value is
// refused when it is loaded (naming the file, the object and the field) instead of misbehaving.
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace ew {

// A time in seconds that is never negative.
struct StageSeconds {
    float seconds = 0;
    operator float() const { return seconds; }  // NOLINT(google-explicit-constructor): reads as seconds
};

// One leg of a looping path: the local point moved to and the seconds the move takes (above 0).
struct PathLeg {
    Vec3 to{0, 0, 0};
    float seconds = 1;
    friend bool operator==(const PathLeg&, const PathLeg&) = default;
};

// The legs of a path, at least two: in data [{"to": [x, y, z], "seconds": s}, ...].
struct PathLegs {
    std::vector<PathLeg> legs;
};

template <>
struct FieldCodec<StageSeconds> {
    static FieldError Check(const Json& v, const FieldCheckContext&);
    static void Read(const Json& v, StageSeconds& out, const FieldResolver&) { out.seconds = v.get<float>(); }
    static Json Write(const StageSeconds& v, const FieldWriter&) { return v.seconds; }
};

template <>
struct FieldCodec<PathLegs> {
    static FieldError Check(const Json& v, const FieldCheckContext&);
    static void Read(const Json& v, PathLegs& out, const FieldResolver&);
    static Json Write(const PathLegs& v, const FieldWriter&);
};

}  // namespace ew
