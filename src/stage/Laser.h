#pragma once
// A laser emitter (mode Shot: shoots along its forward axis from the start) or a mirror (mode
// Refrection: shoots only while a beam's volume tagged "Laser" is inside its trigger volume, in
// the beam's direction reflected about the mirror's forward axis). Each frame while the beam is on
// a ray from the laser finds what it reaches and the beam is drawn there: a two-point line with
// its texture streaming along it, an effect at each end facing the other, and, where the line
// object has a box collider, that volume stretched along the beam up to the surface it hits (its
// tag, "Trap" in the beam prefab, is what harms). The end effect carries the "Laser" volume that
// other mirrors and statue eyes react to; its forward axis points back along the beam.
// A ray that meets nothing leaves the last drawn beam as it was. An inactive laser draws nothing:
// its beam objects go when it is disabled, and an emitter shoots anew when enabled again.
#include "platform/assets/PrefabTemplate.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/render/LineRenderer.h"
#include "stage/SwitchFields.h"

namespace ew {

class Collider;

class Laser : public Component {
public:
    enum class Mode { Shot = 0, Refrection = 1 };

    // Stage data.
    Mode mode = Mode::Shot;
    AssetRef beamLineRendererPrefab;
    AssetRef beamStartPrefab;
    AssetRef beamEndPrefab;
    BeamDistance beamEndOffset{1};
    float textureScrollSpeed = 8;
    BeamTextureLength textureLengthScale{3};
    // State.
    Handle<GameObject> beamStart;
    Handle<GameObject> beamEnd;
    Handle<GameObject> beam;
    Handle<LineRenderer> line;
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};
    bool laserShot = false;

    // Draws the beam from start towards start + dir, ending before what it meets.
    void ShootBeamInDir(const Vec3& start, const Vec3& dir);
    // The direction a beam leaves in when its volume reaches this laser.
    Vec3 BeamAngle(const Collider& beamVolume) const;
    // Spawns the beam objects under the root of this laser's hierarchy (replacing any there are).
    void Initialize();
    // Removes the beam objects.
    void Destroy();

    static void DescribeFields(FieldList<Laser>& f);

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnDestroy() override;

private:
    bool IsIncomingBeam(const Collider& other) const;
    void StretchVolume(GameObject& beamObject, const Vec3& start, const Vec3& reach) const;

    PrefabTemplate startTemplate_;
    PrefabTemplate endTemplate_;
    PrefabTemplate lineTemplate_;
    int beamsInside_ = 0;  // beam volumes in a mirror's trigger now
    bool started_ = false;
};

}  // namespace ew
