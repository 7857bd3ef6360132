/*
 * Draws a world on the GPU device in a fixed order: cameras from low to high depth, then one
 * vignette, then the UI. Render and Capture share Draw, which gathers ambient, sky and light into
 * one CameraPass and changes only projection and clearing per camera. Draw uses the device without
 * checking it, so both callers test it first.
 */
#include "platform/render/Renderer.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/RenderQueue.h"
#include "platform/ui/UiDrawList.h"

namespace ew {

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

void Renderer::AttachGpu(std::unique_ptr<GlDevice> gpu) {
    gpu_ = std::move(gpu);
}

void Renderer::SetScreenSize(Vec2 screen, Vec2 drawable) {
    // A size of 0 becomes 1, so Draw does not pass a zero width or height to the device.
    screen_ = glm::max(screen, Vec2(1));
    drawable_ = glm::max(drawable, Vec2(1));
}

MeshPtr Renderer::PrimitiveMesh(PrimitiveType type) const {
    // The enum value is the slot, so the array's size of 6 must grow with the enum. The mesh is
    // made on first request and shared afterwards.
    MeshPtr& slot = primitives_[static_cast<std::size_t>(type)];
    if (!slot) slot = CreatePrimitiveMesh(type);
    return slot;
}

ImagePtr Renderer::BuiltinTexture(ProceduralTexture kind) const {
    if (kind == ProceduralTexture::None) return nullptr;
    // Slot 0 belongs to None and stays empty.
    ImagePtr& slot = textures_[static_cast<std::size_t>(kind)];
    if (!slot) slot = MakeProceduralTexture(kind);
    return slot;
}

void Renderer::Render(World& world) {
    if (gpu_) Draw(world);
}

std::optional<Image> Renderer::Capture(World& world, std::string* error) {
    if (!gpu_) {
        if (error) *error = "no GPU: this run has no GL context to draw with";
        return std::nullopt;
    }
    Draw(world);
    return gpu_->ReadPixels();
}

void Renderer::Draw(World& world) {
    const int width = static_cast<int>(drawable_.x), height = static_cast<int>(drawable_.y);
    gpu_->BeginFrame(width, height);

    std::vector<Camera*> cameras;
    for (Camera* c : world.FindObjectsOfType<Camera>())
        if (c->enabled()) cameras.push_back(c);
    // A higher depth draws later; equal depths keep the order in which the cameras were found.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    CameraPass pass;
    pass.ambient = ambient_;
    pass.skybox = skybox_.get();
    for (const Light* light : world.FindObjectsOfType<Light>()) {
        if (!light->enabled()) continue;
        pass.lightDirection = light->Direction();
        // Intensity is folded into the colour: red 0.5 at intensity 2 is passed as 1. Only the
        // first enabled light counts.
        pass.lightColor = {light->color.r * light->intensity, light->color.g * light->intensity,
                           light->color.b * light->intensity, 1};
        break;
    }
    if (cameras.empty()) {
        // Nothing looks at the scene: a black screen rather than last frame's leftovers.
        pass.clearFlags = static_cast<int>(CameraClearFlags::SolidColor);
        pass.background = {0, 0, 0, 1};
        gpu_->DrawCamera(pass, {});
    }
    for (Camera* camera : cameras) {
        pass.projection = camera->Projection(screen_);
        pass.clearFlags = static_cast<int>(camera->clearFlags);
        pass.background = camera->backgroundColor;
        // Item depths and the layer mask depend on the camera, so each one gets its own queue.
        gpu_->DrawCamera(pass, BuildRenderQueue(world, pass.projection, camera->cullingMask));
    }
    for (const PostProcessVolume* v : world.FindObjectsOfType<PostProcessVolume>()) {
        if (!v->enabled() || !v->vignetteEnabled) continue;
        gpu_->DrawVignette(v->vignetteColor, v->vignetteIntensity, v->vignetteSmoothness);
        break;
    }
    if (uiSource_) {
        // The source may return null, which leaves the UI out of this frame.
        if (const UiDrawList* ui = uiSource_()) gpu_->DrawUi(*ui, screen_);
    }
    gpu_->EndFrame();
    for (std::string& line : gpu_->TakeProblems()) world.Log("Renderer: " + std::move(line));
    stats_ = gpu_->stats();
}

}  // namespace ew
