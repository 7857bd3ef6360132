/*
 * Adds a nonzero rule to the stage's seconds check.
 */
#include "enemies/EnemyFields.h"

namespace ew {

FieldError FieldCodec<PositiveSeconds>::Check(const Json& v, const FieldCheckContext& ctx) {
    // StageSeconds is checked first, so the number is read only from a value that passed.
    if (FieldCodec<StageSeconds>::Check(v, ctx) || v.get<double>() == 0)
        return "expected seconds above 0, at most 86400";
    return FieldError{};
}

}  // namespace ew
