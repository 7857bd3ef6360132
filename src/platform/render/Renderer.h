#pragma once
// The renderer: a World system that draws in frame step 5 (Render). It holds what exists once for
// drawing: the ambient light colour, the sky material, the screen's size, the UI's draw list
// source and the built-in meshes and textures. Without a GPU (headless runs) it keeps all of that
// and draws nothing; particles and everything else still run, as they live in components.
//
// Each frame: every active, enabled Camera by depth (see Camera), lit by the first active, enabled
// Light; then the vignette of the first PostProcessVolume that has it on; then the UI's draw list.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/render/GlDevice.h"
#include "platform/render/Image.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Primitives.h"
#include "platform/render/ProceduralTexture.h"

namespace ew {

struct UiDrawList;

class Renderer : public EngineSystem {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer() override;

    // Draws with this device from now on (its GL context must stay current); nullptr: no GPU.
    void AttachGpu(std::unique_ptr<GlDevice> gpu);
    bool HasGpu() const { return gpu_ != nullptr; }
    GlDevice* gpu() { return gpu_.get(); }

    // The screen in Input's units (the window's size) and the drawable in pixels; they differ on
    // a high-DPI display. The app sets them when the window changes.
    void SetScreenSize(Vec2 screen, Vec2 drawable);
    Vec2 ScreenSize() const { return screen_; }
    Vec2 DrawableSize() const { return drawable_; }

    // The environment.
    Color ambientLight() const { return ambient_; }
    void SetAmbientLight(Color c) { ambient_ = c; }
    // The sky drawn by cameras that clear with it; nullptr: their background colour.
    const MaterialPtr& skybox() const { return skybox_; }
    void SetSkybox(MaterialPtr sky) { skybox_ = std::move(sky); }

    // Where the UI's draw list for this frame comes from (drawn over the scene); empty: no UI.
    void SetUiSource(std::function<const UiDrawList*()> source) { uiSource_ = std::move(source); }

    // Shared built-ins.
    MeshPtr PrimitiveMesh(PrimitiveType type) const;
    ImagePtr BuiltinTexture(ProceduralTexture kind) const;

    void Render(World& world) override;
    // Draws the world as it is now and reads the pixels back (drawable size); without a GPU,
    // std::nullopt with the reason in *error.
    std::optional<Image> Capture(World& world, std::string* error);

    // Figures of the last drawn frame.
    const RenderStats& stats() const { return stats_; }

private:
    void Draw(World& world);

    std::unique_ptr<GlDevice> gpu_;
    Vec2 screen_{kDefaultWidth, kDefaultHeight};
    Vec2 drawable_{kDefaultWidth, kDefaultHeight};
    Color ambient_{0.4f, 0.42f, 0.48f, 1};
    MaterialPtr skybox_;
    std::function<const UiDrawList*()> uiSource_;
    mutable std::array<MeshPtr, 6> primitives_;
    mutable std::array<ImagePtr, 4> textures_;
    RenderStats stats_;
};

}  // namespace ew
