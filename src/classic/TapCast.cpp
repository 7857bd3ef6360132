/*
 * Turns the pointer's position into a thick ray through the stage and shows the answer to a tap.
 * The two functions don't call each other: the caller judges the hit and passes on the point.
 */
#include "classic/TapCast.h"

#include "audio/AudioManager.h"
#include "foundation/ClassicConst.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"

namespace ew {

std::optional<RaycastHit> CastTap(World& world, const Camera& camera, float radius, LayerMask layers) {
    const Input* input = world.GetSystem<Input>();
    auto* physics = world.GetSystem<PhysicsWorld>();
    if (!input || !physics) return std::nullopt;
    const Ray ray = camera.ScreenPointToRay(input->PointerPosition());
    auto hit = physics->SphereCast(ray.origin, radius, ray.direction, PhysicsWorld::kInfinity, layers);
    // A hit without an object counts as a miss, so callers can rely on the object of a returned
    // hit.
    if (!hit || !hit->gameObject) return std::nullopt;
    return hit;
}

void ShowTapFlame(World& world, GameObject* flame, ParticleSystem* particle, const Vec3& point) {
    if (flame) {
        // Moved before it is shown, so it doesn't appear at its former place.
        flame->transform().SetPosition(point);
        flame->SetActive(true);
        if (particle) particle->Play();
    }
    if (AudioManager* audio = AudioManager::Instance(world))
        audio->PlaySE(ClassicConst::TAP_FIRE_SE, ClassicConst::TAP_FIRE_SE_VOLUME, 0);
}

}  // namespace ew
