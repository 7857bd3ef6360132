#pragma once
// Field types of the laser's stage data that carry their own check, so that a stage with a beam
// that could not be drawn is refused when it loads, naming the object and the field.
#include "platform/core/Fields.h"

namespace ew {

// A distance along a beam in scene units, from 0 to 1000.
struct BeamDistance {
    float value = 0;
    operator float() const { return value; }  // NOLINT(google-explicit-constructor): reads as the distance
};

// A beam length covered by one texture repeat: above 0, at most 1000.
struct BeamTextureLength {
    float value = 1;
    operator float() const { return value; }  // NOLINT(google-explicit-constructor): reads as the length
};

template <>
struct FieldCodec<BeamDistance> {
    static FieldError Check(const Json& v, const FieldCheckContext&);
    static void Read(const Json& v, BeamDistance& out, const FieldResolver&) { out.value = v.get<float>(); }
    static Json Write(const BeamDistance& v, const FieldWriter&) { return v.value; }
};

template <>
struct FieldCodec<BeamTextureLength> {
    static FieldError Check(const Json& v, const FieldCheckContext&);
    static void Read(const Json& v, BeamTextureLength& out, const FieldResolver&) { out.value = v.get<float>(); }
    static Json Write(const BeamTextureLength& v, const FieldWriter&) { return v.value; }
};

}  // namespace ew
