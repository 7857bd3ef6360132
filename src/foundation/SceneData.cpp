/*
 * Creates the shared object on the first Instance() call, and only once.
 */
#include "foundation/SceneData.h"

namespace ew {

SceneData& SceneData::Instance() {
    static SceneData instance;
    return instance;
}

}  // namespace ew
