/*
 * Sets the skybox angle each frame from the world's total time instead of adding to it, so no
 * rounding error builds up.
 */
#include "presentation/SkyboxRotation.h"

#include "platform/core/World.h"
#include "platform/render/Renderer.h"

namespace ew {

void SkyboxRotation::Update() {
    Renderer* renderer = world().GetSystem<Renderer>();
    if (!renderer || !renderer->skybox()) return;
    renderer->skybox()->SetFloat("_Rotation",
                                 static_cast<float>(world().time().time()) * SKYROTATION_PER_SECOND);
}

}  // namespace ew
