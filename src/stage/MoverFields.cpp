/*
 * Narrows the StageSeconds check by refusing zero as well.
 */
#include "stage/MoverFields.h"

namespace ew {

FieldError FieldCodec<MoveSeconds>::Check(const Json& v, const FieldCheckContext& context) {
    // The base check comes first, so the number is read only from a value that passed it.
    if (FieldCodec<StageSeconds>::Check(v, context) || v.get<double>() == 0)
        return "expected seconds above 0, at most 86400";
    return FieldError{};
}

}  // namespace ew
