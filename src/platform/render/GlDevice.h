#pragma once
// The GL side of the Renderer: shader programs, meshes and textures on the GPU (uploaded again when
// their revision changes, dropped when their owner is gone), and the draws of one frame. Needs a
// current GL 3.3 core or GLES 3.0 context for its whole life. Draws into the context's default
// framebuffer, or into an offscreen one of a fixed size (UseOffscreenTarget).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/CameraMath.h"
#include "platform/render/GlShaders.h"
#include "platform/render/Image.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/SpriteGeometry.h"
#include "platform/ui/UiDrawList.h"

namespace ew {

class Material;
struct UiDrawList;

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int cameras = 0;
};

// What a camera pass needs besides its queue.
struct CameraPass {
    CameraProjection projection;
    int clearFlags = 0;  // a CameraClearFlags value
    Color background;
    const Material* skybox = nullptr;
    Vec3 lightDirection{0, -1, 0};
    Color lightColor{0, 0, 0, 1};  // times intensity; black without a light
    Color ambient;
};

class GlDevice {
public:
    // Throws std::runtime_error when a shader does not compile or link (with GL's log).
    explicit GlDevice(GlApi api);
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;
    ~GlDevice();

    GlApi api() const { return api_; }
    // Draws into a framebuffer of its own of this size from now on (0 x 0: the default one again).
    void UseOffscreenTarget(int width, int height);
    bool offscreen() const { return fbo_ != 0; }

    // Starts a frame on a target of this size in pixels.
    void BeginFrame(int width, int height);
    void DrawCamera(const CameraPass& pass, const RenderQueue& queue);
    void DrawVignette(Color color, float intensity, float smoothness);
    // screenSize: the size the UI's pixels refer to (the window's).
    void DrawUi(const UiDrawList& list, Vec2 screenSize);
    // Drops GPU copies of meshes and images that no longer exist.
    void EndFrame();

    // The target's pixels, rows top to bottom.
    Image ReadPixels() const;
    // What went wrong in the draws since the last call, a line each (a picture that does not
    // decode); the device draws on without it.
    std::vector<std::string> TakeProblems();
    const RenderStats& stats() const { return stats_; }

private:
    struct Program {
        unsigned id = 0;
        std::unordered_map<std::string, int> uniforms;
        int Uniform(const char* name);
    };
    struct GpuMesh {
        std::weak_ptr<const void> owner;
        std::uint64_t revision = 0;
        unsigned vao = 0, vbo = 0, ibo = 0;
    };
    struct GpuTexture {
        std::weak_ptr<const void> owner;
        std::uint64_t revision = 0;
        unsigned id = 0;
        bool broken = false;  // its file did not decode at this revision: drawn plain
    };

    Program Build(const ShaderSource& source, const char* what, const char* defines = "");
    // The mesh program of the material's shader, textured or plain.
    Program& MeshProgram(const Material& material, bool textured);
    void SetCameraUniforms(const CameraPass& pass);
    const GpuMesh& MeshFor(const MeshPtr& mesh);
    unsigned TextureFor(const ImagePtr& image);
    void DrawMesh(const DrawItem& item);
    void DrawSprites(const SpriteGeometry& geometry, const Material& material, const CameraPass& pass);
    void SetBlend(const Material& material);
    void DrawSky(const CameraPass& pass);
    void Upload(const std::vector<SpriteVertex>& vertices, const std::vector<std::uint32_t>& indices);

    GlApi api_;
    // Lit, unlit and ghost, each plain then textured.
    std::array<Program, 6> mesh_;
    Program sky_, sun_, sprite_, ui_, uiPlain_;
    unsigned skyVao_ = 0, skyVbo_ = 0, skyIbo_ = 0;
    unsigned sunVao_ = 0, sunVbo_ = 0;
    int skyIndexCount_ = 0;
    // The vignette's mesh, rebuilt when its target size or values change.
    struct VignetteCache {
        Vec2 size;
        Color color;
        float intensity = 0, smoothness = 0;
        UiDrawList mesh;
    };
    std::optional<VignetteCache> vignette_;
    unsigned spriteVao_ = 0, spriteVbo_ = 0, spriteIbo_ = 0;
    unsigned uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
    unsigned white_ = 0;
    unsigned fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0;
    std::unordered_map<const void*, GpuMesh> meshes_;
    std::unordered_map<const void*, GpuTexture> textures_;
    SpriteGeometry scratch_;
    RenderStats stats_;
    std::vector<std::string> problems_;
};

}  // namespace ew
