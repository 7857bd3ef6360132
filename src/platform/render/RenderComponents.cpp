/*
 * Binds the renderer's component classes to the names under which the registry knows them. The
 * header only forward-declares the registry, so callers need none of the component headers
 * included here.
 */
#include "platform/render/RenderComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelInstance.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/RenderEnvironment.h"

namespace ew {

void RegisterRenderComponents(ComponentRegistry& registry) {
    // Scene files refer to components by these names, so a changed string no longer matches scenes
    // written with the old one.
    registry.Register<Camera>("Camera");
    registry.Register<Light>("Light");
    registry.Register<MeshFilter>("MeshFilter");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<LineRenderer>("LineRenderer");
    registry.Register<ParticleSystem>("ParticleSystem");
    registry.Register<PostProcessVolume>("PostProcessVolume");
    registry.Register<RenderEnvironment>("RenderEnvironment");
    registry.Register<ModelInstance>("ModelInstance");
}

}  // namespace ew
