#pragma once
// What the Classic tap and the versus tap share: the sphere cast along the camera's ray through
// the pointer, and the flame with its sound at the point hit. Each caller decides its layers, what
// it does with a hit on the "UI" layer and where the tap goes next.
#include <optional>

#include "platform/physics/PhysicsTypes.h"

namespace ew {

class Camera;
class GameObject;
class ParticleSystem;
class World;

// The nearest hit of a sphere of `radius` cast from the camera through the pointer, against
// `layers`; nothing without an input, a physics world, or a hit on an object.
std::optional<RaycastHit> CastTap(World& world, const Camera& camera, float radius, LayerMask layers);
// The tap flame moved to `point`, shown and played (when there is one), and the tap sound.
void ShowTapFlame(World& world, GameObject* flame, ParticleSystem* particle, const Vec3& point);

}  // namespace ew
