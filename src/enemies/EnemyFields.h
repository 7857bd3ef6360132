#pragma once
// Field types of enemy stage data that carry their own check, so that a stage with a bad value is
// refused at load naming the object and field.
#include "platform/core/Fields.h"
#include "stage/StageFields.h"

namespace ew {

// A period in seconds above 0 (something divides by it).
struct PositiveSeconds {
    float seconds = 1;
    operator float() const { return seconds; }  // NOLINT(google-explicit-constructor): reads as seconds
};

template <>
struct FieldCodec<PositiveSeconds> {
    static FieldError Check(const Json& v, const FieldCheckContext& ctx);
    static void Read(const Json& v, PositiveSeconds& out, const FieldResolver&) {
        out.seconds = v.get<float>();
    }
    static Json Write(const PositiveSeconds& v, const FieldWriter&) { return v.seconds; }
};

}  // namespace ew
