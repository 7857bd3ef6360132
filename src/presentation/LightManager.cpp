/*
 * Switches the scene between normal and dimmed lighting. Awake has to run before either switch,
 * because it captures the colours that LightDown halves and LightNormal writes back. A camera,
 * light or renderer that is absent is skipped on its own, and the mode still changes.
 */
#include "presentation/LightManager.h"

#include "platform/core/World.h"
#include "platform/render/Renderer.h"

namespace ew {

void LightManager::Awake() {
    if (const Renderer* renderer = world().GetSystem<Renderer>())
        _ambientLightColor = renderer->ambientLight();
    if (const Light* light = _directionalLight.Get()) _directionalLightColor = light->color;
}

void LightManager::LightDown() {
    if (lightMode != LightMode::Normal) return;
    lightMode = LightMode::Down;
    if (Camera* camera = _mainCamera.Get()) camera->clearFlags = CameraClearFlags::Nothing;
    if (Light* light = _directionalLight.Get()) light->color = Color{0, 0, 0, 1};
    // The halving starts from the captured colour, not the renderer's current one.
    if (Renderer* renderer = world().GetSystem<Renderer>())
        renderer->SetAmbientLight(Color{_ambientLightColor.r * 0.5f, _ambientLightColor.g * 0.5f,
                                        _ambientLightColor.b * 0.5f, _ambientLightColor.a * 0.5f});
}

void LightManager::LightNormal() {
    if (lightMode != LightMode::Down) return;
    lightMode = LightMode::Normal;
    // The camera's earlier flags are not captured, so this sets Skybox whatever they were.
    if (Camera* camera = _mainCamera.Get()) camera->clearFlags = CameraClearFlags::Skybox;
    if (Light* light = _directionalLight.Get()) light->color = _directionalLightColor;
    if (Renderer* renderer = world().GetSystem<Renderer>()) renderer->SetAmbientLight(_ambientLightColor);
}

}  // namespace ew
