#include "progression/CharacterConst.h"

#include <algorithm>

namespace ew {
namespace {

constexpr bool AllIn(const std::array<int, 36>& values, int low, int high) {
    return std::all_of(values.begin(), values.end(), [=](int v) { return v >= low && v <= high; });
}

}  // namespace

// Every tier number indexes _RealityName, and every unlock type is one the evaluator knows.
static_assert(AllIn(CharacterConst::_RealityNo, 0,
                    static_cast<int>(std::tuple_size_v<decltype(CharacterConst::_RealityName)>) - 1));
static_assert(AllIn(CharacterConst::_UnlockType, 1, 6));

}  // namespace ew
