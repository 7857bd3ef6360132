#pragma once
// Registers the renderer's components for scene files: Camera, Light, MeshFilter, MeshRenderer,
// LineRenderer, ParticleSystem, PostProcessVolume, RenderEnvironment and ModelInstance.
namespace ew {

class ComponentRegistry;

void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace ew
