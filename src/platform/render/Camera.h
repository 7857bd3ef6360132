#pragma once
// A perspective camera looking along its object's +Z. Cameras draw in the order of `depth`
// (lowest first), each over what the earlier ones left, as its clear flags say.
//
// Screen points are pixels with the origin at the bottom-left and y up, in the units of Input's
// positions (the window's size, which on a high-DPI display is smaller than the drawable's); the
// size comes from the Renderer system (540 x 960 without one).
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/render/CameraMath.h"

namespace ew {

enum class CameraClearFlags {
    Skybox,      // the sky material of the Renderer, or the background colour without one
    SolidColor,  // the background colour
    DepthOnly,   // keeps the colours, clears the depth
    Nothing,     // keeps everything (the previous frame shows through)
};

class Camera : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    int depth = 0;
    LayerMask cullingMask{0xFFFFFFFFu};

    static void DescribeFields(FieldList<Camera>& f);

    // The first active, enabled camera tagged "MainCamera"; without one the first active, enabled
    // camera; nullptr if there is none.
    static Camera* Main(const World& world);

    Vec2 ScreenSize() const;
    // This camera's pose and lens for a screen of the given size.
    CameraProjection Projection(Vec2 screenSize) const;
    CameraProjection Projection() const { return Projection(ScreenSize()); }

    Vec3 WorldToScreenPoint(const Vec3& world) const { return Projection().WorldToScreenPoint(world); }
    Ray ScreenPointToRay(const Vec2& screen) const { return Projection().ScreenPointToRay(screen); }
};

}  // namespace ew
