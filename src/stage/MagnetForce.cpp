/*
 * Pulls metal up from below and hands it to MagnetGrab once it touches. Update does the search and
 * the lift every frame, while the collision callback starts the timed grab; the two share no
 * state, so a grab doesn't depend on the search having found the piece.
 */
#include "stage/MagnetForce.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "stage/MagnetGrab.h"
#include "stage/SwitchConst.h"

namespace ew {

void MagnetForce::Start() {
    const Vec3 scale = transform().lossyScale();
    // Measured once here, so scaling the magnet later doesn't change the searched box.
    rayScale = {SwitchConst::MAGNET_BOX_X * scale.x, SwitchConst::MAGNET_BOX_Y * scale.y,
                SwitchConst::MAGNET_BOX_Z * scale.z};
}

void MagnetForce::Update() {
    auto* physics = world().GetSystem<PhysicsWorld>();
    if (!physics) return;
    // 1.
    const auto hit = physics->BoxCast(transform().position(), rayScale, -kUp, Quat(1, 0, 0, 0),
                                      SwitchConst::MAGNET_REACH, stageLayer);
    // 2.
    if (!hit || !hit->gameObject || !MagnetGrab::IsMetal(*hit->gameObject)) return;
    // Keeps the last metal found; a frame that finds none doesn't clear it.
    magObj = hit->gameObject;
    DoMagnetedMetal(*hit->gameObject);
}

void MagnetForce::DoMagnetedMetal(GameObject& target) {
    auto* body = target.GetComponent<Rigidbody>();
    // Metal that has been grabbed has lost its rigid body, so there is nothing left to lift.
    if (!body) return;
    body->useGravity = false;
    // Acceleration mode leaves mass out, so heavy and light pieces rise alike.
    body->AddForce(kUp * SwitchConst::MAGNET_LIFT, ForceMode::Acceleration);
}

void MagnetForce::OnCollisionEnter(const Collision& collision) {
    // 3.
    if (collision.gameObject && MagnetGrab::IsMetal(*collision.gameObject))
        CollisionMagnet(SwitchConst::GRAB_DELAY, *collision.gameObject);
}

void MagnetForce::CollisionMagnet(float delay, GameObject& target) {
    StartSequence(MagnetGrab::Grab(Handle<GameObject>(&gameObject()), Handle<GameObject>(&target), delay,
                                   {.giveMagnetter = true, .spareBombs = true}));
}

}  // namespace ew
