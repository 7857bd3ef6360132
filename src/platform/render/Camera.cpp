/*
 * Finds the camera to use and turns its component fields and transform into a CameraProjection,
 * which does the actual maths. The projection is a snapshot, so later changes to the camera do not
 * reach it.
 */
#include "platform/render/Camera.h"

#include "platform/core/World.h"
#include "platform/render/Renderer.h"

namespace ew {

void Camera::DescribeFields(FieldList<Camera>& f) {
    f.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Enum("clearFlags", &Camera::clearFlags,
              {{"Skybox", CameraClearFlags::Skybox},
               {"SolidColor", CameraClearFlags::SolidColor},
               {"DepthOnly", CameraClearFlags::DepthOnly},
               {"Nothing", CameraClearFlags::Nothing}})
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask);
}

// A tagged camera ends the search at once; the first enabled one is only remembered in case no tag
// turns up.
Camera* Camera::Main(const World& world) {
    Camera* first = nullptr;
    for (Camera* c : world.FindObjectsOfType<Camera>()) {
        if (!c->enabled()) continue;
        if (c->gameObject().CompareTag(kMainCameraTag)) return c;
        if (!first) first = c;
    }
    return first;
}

Vec2 Camera::ScreenSize() const {
    // Asked anew on each call, so a projection built from it follows changes of the window's size.
    if (const Renderer* r = world().GetSystem<Renderer>()) return r->ScreenSize();
    return {static_cast<float>(Renderer::kDefaultWidth), static_cast<float>(Renderer::kDefaultHeight)};
}

CameraProjection Camera::Projection(Vec2 screenSize) const {
    CameraProjection p;
    p.position = transform().position();
    p.rotation = transform().rotation();
    p.fieldOfView = fieldOfView;
    p.nearClip = nearClipPlane;
    p.farClip = farClipPlane;
    // The caller's size decides the aspect ratio, so a camera can be projected for a screen other
    // than the Renderer's.
    p.screenSize = screenSize;
    return p;
}

}  // namespace ew
