/*
 * Hands its scene settings to the Renderer on enabling, then turns whatever sky the Renderer holds
 * at the moment; without a Renderer both steps do nothing.
 */
#include "platform/render/RenderEnvironment.h"

#include <cmath>

#include "platform/core/World.h"
#include "platform/render/Renderer.h"

namespace ew {

void RenderEnvironment::OnEnable() {
    Renderer* renderer = world().GetSystem<Renderer>();
    if (!renderer) return;
    renderer->SetAmbientLight(ambientLight);
    if (!proceduralSky) {
        renderer->SetSkybox(nullptr);
        return;
    }
    auto sky = Material::CreateProceduralSky();
    sky->SetFloat("_Rotation", skyRotation);
    sky->SetFloat("_Exposure", skyExposure);
    sky->SetColor("_SkyColor", skyColor);
    sky->SetColor("_HorizonColor", horizonColor);
    sky->SetColor("_GroundColor", groundColor);
    renderer->SetSkybox(std::move(sky));
}

void RenderEnvironment::Update() {
    if (skyRotationSpeed == 0) return;
    Renderer* renderer = world().GetSystem<Renderer>();
    if (!renderer || !renderer->skybox()) return;
    Material& sky = *renderer->skybox();
    // Continues from the sky's current angle, so a rotation set by code is kept. fmod wraps it:
    // 359 + 2 gives 1, while a negative speed runs down towards -360.
    sky.SetFloat(
        "_Rotation",
        std::fmod(sky.GetFloat("_Rotation") + skyRotationSpeed * world().time().deltaTime(), 360.0f));
}

}  // namespace ew
