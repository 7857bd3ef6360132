#include "foundation/VsConst.h"

#include <tuple>

namespace ew {

// Every track that can be picked has its volume (a random pick indexes both lists).
static_assert(std::tuple_size_v<decltype(VsConst::VS_WAIT_BGM)> <= VsConst::VS_WAIT_BGM_VOLUME.size());
static_assert(std::tuple_size_v<decltype(VsConst::VS_BATTLE_BGM)> <= VsConst::VS_BATTLE_BGM_VOLUME.size());

}  // namespace ew
