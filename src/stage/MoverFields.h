#pragma once
// Stage data of the moving parts that carries its own check: the seconds a move takes, above 0 (a
// loop of moves that take no time would never let a frame end).
#include "stage/StageFields.h"

namespace ew {

struct MoveSeconds {
    float seconds = 1;
    operator float() const { return seconds; }  // NOLINT(google-explicit-constructor): reads as seconds
};

template <>
struct FieldCodec<MoveSeconds> {
    static FieldError Check(const Json& v, const FieldCheckContext& context);
    static void Read(const Json& v, MoveSeconds& out, const FieldResolver&) { out.seconds = v.get<float>(); }
    static Json Write(const MoveSeconds& v, const FieldWriter&) { return v.seconds; }
};

}  // namespace ew
