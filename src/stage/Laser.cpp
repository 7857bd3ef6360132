#include "stage/Laser.h"

#include <cmath>

#include "foundation/Tags.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "stage/BeamMath.h"
#include "stage/StageObjects.h"
#include "stage/StageSound.h"
#include "stage/SwitchConst.h"

namespace ew {

void Laser::DescribeFields(FieldList<Laser>& f) {
    f.Enum("mode", &Laser::mode, {{"Shot", Mode::Shot}, {"Refrection", Mode::Refrection}})
        .Field("beamLineRendererPrefab", &Laser::beamLineRendererPrefab)
        .Field("beamStartPrefab", &Laser::beamStartPrefab)
        .Field("beamEndPrefab", &Laser::beamEndPrefab)
        .Field("beamEndOffset", &Laser::beamEndOffset)
        .Field("textureScrollSpeed", &Laser::textureScrollSpeed)
        .Field("textureLengthScale", &Laser::textureLengthScale)
        .Field("beamStart", &Laser::beamStart)
        .Field("beamEnd", &Laser::beamEnd)
        .Field("beam", &Laser::beam)
        .Field("line", &Laser::line)
        .Field("origin", &Laser::origin)
        .Field("direction", &Laser::direction)
        .Field("laserShot", &Laser::laserShot);
}

void Laser::OnEnable() {
    // The first start shoots from Start, once the templates are taken.
    if (started_ && mode == Mode::Shot) {
        Initialize();
        laserShot = true;
    }
}

void Laser::Start() {
    started_ = true;
    startTemplate_.Take(world(), beamStartPrefab);
    endTemplate_.Take(world(), beamEndPrefab);
    lineTemplate_.Take(world(), beamLineRendererPrefab);
    if (mode != Mode::Shot) return;
    Initialize();
    laserShot = true;
    direction = transform().forward();
}

void Laser::OnDisable() {
    // Its trigger pairs end without Exit here and enter anew when it is enabled again.
    beamsInside_ = 0;
    laserShot = false;
    Destroy();
}

void Laser::Update() {
    if (!laserShot) return;
    auto* physics = world().GetSystem<PhysicsWorld>();
    if (!physics) return;
    // 1.
    origin = transform().position();
    const auto hit = physics->Raycast(origin, direction);
    if (!hit) return;
    // 2.
    ShootBeamInDir(origin, hit->point - origin);
}

void Laser::ShootBeamInDir(const Vec3& start, const Vec3& dir) {
    auto* physics = world().GetSystem<PhysicsWorld>();
    LineRenderer* beamLine = line.Get();
    if (!physics || !beamLine) return;
    // 1.
    beamLine->SetPositionCount(2);
    beamLine->SetPosition(0, start);
    GameObject* startFx = beamStart.Get();
    GameObject* endFx = beamEnd.Get();
    if (startFx) startFx->transform().SetPosition(start);
    // 2.
    const auto hit = physics->Raycast(start, dir);
    const Vec3 unit = glm::length(dir) > 0 ? glm::normalize(dir) : transform().forward();
    const Vec3 end = hit ? BeamMath::EndBefore(hit->point, dir, beamEndOffset)
                         : transform().position() + unit * SwitchConst::BEAM_MISS_LENGTH;
    // 3.
    if (endFx) endFx->transform().SetPosition(end);
    beamLine->SetPosition(1, end);
    if (startFx) startFx->transform().SetRotation(BeamMath::Facing(end - start));
    if (endFx) endFx->transform().SetRotation(BeamMath::Facing(start - end));
    // 4.
    Material& material = beamLine->material();
    material.mainTextureScale = {BeamMath::TextureRepeats(glm::length(end - start), textureLengthScale), 1};
    material.mainTextureOffset.x =
        std::fmod(material.mainTextureOffset.x - world().time().deltaTime() * textureScrollSpeed, 1.0f);
    StretchVolume(beamLine->gameObject(), start, hit ? hit->point : end);
}

void Laser::StretchVolume(GameObject& beamObject, const Vec3& start, const Vec3& reach) const {
    auto* volume = beamObject.GetComponent<BoxCollider>();
    if (!volume) return;
    // The volume runs to the surface itself, not to the drawn end, so the beam harms what it hits.
    const Vec3 along = reach - start;
    beamObject.transform().SetPosition(start + along * 0.5f);
    beamObject.transform().SetRotation(BeamMath::Facing(along));
    volume->size.z = glm::length(along);
}

Vec3 Laser::BeamAngle(const Collider& beamVolume) const {
    const Vec3 incoming = -beamVolume.transform().forward();
    return BeamMath::Reflect(incoming, transform().forward());
}

void Laser::Initialize() {
    Destroy();
    Transform* root = transform().root();
    GameObject* rootObject = root ? &root->gameObject() : nullptr;
    const Quat none(1, 0, 0, 0);
    const Vec3 worldOrigin(0, 0, 0);
    if (GameObject* copy = StageObjects::Spawn(world(), startTemplate_, worldOrigin, none, rootObject)) {
        beamStart = copy;
        // A mirror's beam starts where the incoming one ends; its own start effect would double it.
        if (mode == Mode::Refrection) copy->SetActive(false);
    }
    if (GameObject* copy = StageObjects::Spawn(world(), endTemplate_, worldOrigin, none, rootObject)) beamEnd = copy;
    if (GameObject* copy = StageObjects::Spawn(world(), lineTemplate_, worldOrigin, none, rootObject)) {
        beam = copy;
        line = copy->GetComponent<LineRenderer>();
    }
}

void Laser::Destroy() {
    for (Handle<GameObject>* part : {&beamStart, &beamEnd, &beam})
        if (GameObject* object = part->Get()) world().Destroy(*object);
    beamStart = nullptr;
    beamEnd = nullptr;
    beam = nullptr;
    line = nullptr;
}

bool Laser::IsIncomingBeam(const Collider& other) const {
    // A mirror's own beam folding back into it is not a source: it would hold itself on.
    return other.gameObject().CompareTag(Tag::Laser) && &other.gameObject() != beamEnd.Get();
}

void Laser::OnTriggerEnter(Collider& other) {
    if (mode != Mode::Refrection || !IsIncomingBeam(other)) return;
    ++beamsInside_;
    // 1. A second beam arriving while one stays only steers the mirror.
    if (!laserShot) {
        Initialize();
        laserShot = true;
        PlayStageSE(world(), SwitchConst::LASER_ON_SE, SwitchConst::LASER_ON_SE_VOLUME);
    }
    direction = BeamAngle(other);
}

void Laser::OnTriggerStay(Collider& other) {
    // 2. (an emitter that a beam reaches is steered too)
    if (IsIncomingBeam(other)) direction = BeamAngle(other);
}

void Laser::OnTriggerExit(Collider& other) {
    if (mode != Mode::Refrection || !IsIncomingBeam(other)) return;
    // 3. Off once the last beam inside has left.
    if (beamsInside_ > 0) --beamsInside_;
    if (beamsInside_ > 0) return;
    Destroy();
    laserShot = false;
}

void Laser::OnDestroy() {
    // A laser removed from the stage takes its beam with it instead of leaving it drawn.
    Destroy();
}

}  // namespace ew
