#pragma once
// A rope: a chain of particles joined by segments, stepped as a Bullet soft body in the World's
// PhysicsWorld (which it needs; without one it stays as laid out and never moves).
//
// - Building. When enabled the rope is laid out along the line through `points` (in the object's
//   space as the object stands then; a slack rope is laid out sagging) in `segments` segments of
//   equal length along that line: particles 0 … segments, segment i joins particles i and i + 1. Disabled it leaves the simulation; enabled again it is laid out
//   anew, whole. Fields read at building only.
// - Simulation. The particles share `mass`; each segment keeps the length it was built with,
//   (the straight distance of its particles as laid out) pulled back with `stiffness` (1: rigid links), solved `iterations` times a step. Normal gravity
//   pulls the particles. With `collides` the particles meet rigid colliders (pushing dynamic
//   bodies); otherwise the rope passes through everything. Queries and contact reports never see it.
// - Tearing. Tear(i) marks segment i torn; it takes effect at the next RebuildConstraints(), which
//   rebuilds the links from the segments not torn, so several tears cost one rebuild. A torn
//   segment never joins again; its particles keep their places and velocities.
// - Attachments. A RopeAttachment pins one particle (see RopeAttachment.h); the rope applies it
//   before the next step, and lets the particle go the step after it is disabled or removed.
// - Reading. Particle positions are those after the last step, in world space. Runs repeat exactly
//   at the fixed step (one solver, one thread, a fixed order).
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/SoftBodies.h"
#include "platform/rope/RopeFields.h"

class btSoftBody;

namespace ew {

class PhysicsWorld;
class RopeAttachment;

class Rope : public Component, public SoftBodyClient {
public:
    RopePoints points{{{0, 0, 0}, {0, -2.5f, 0}}};
    InRange<RopeSegmentLimits> segments{10};
    InRange<RopeMassLimits> mass{1};
    InRange<RopeStiffnessLimits> stiffness{1};
    InRange<RopeIterationLimits> iterations{8};
    bool collides = false;

    static void DescribeFields(FieldList<Rope>& f) {
        f.Field("points", &Rope::points)
            .Field("segments", &Rope::segments)
            .Field("mass", &Rope::mass)
            .Field("stiffness", &Rope::stiffness)
            .Field("iterations", &Rope::iterations)
            .Field("collides", &Rope::collides);
    }

    Rope();
    Rope(const Rope&) = delete;
    Rope& operator=(const Rope&) = delete;
    ~Rope() override;

    // As built (the fields until then).
    int SegmentCount() const;
    int ParticleCount() const { return SegmentCount() + 1; }
    // Throws std::out_of_range outside 0 … ParticleCount() - 1.
    Vec3 ParticlePosition(int particle) const;
    // The two particles of segment `segment`; throws std::out_of_range outside the rope.
    std::pair<int, int> SegmentParticles(int segment) const;
    bool IsTorn(int segment) const;
    // False when the segment was torn already (or is not on the rope).
    bool Tear(int segment);
    void RebuildConstraints();
    // How many rebuilds changed the links since the rope was built.
    int RebuildCount() const { return rebuilds_; }
    // Segments whose links are live, in order.
    int IntactSegmentCount() const;

    void OnEnable() override;
    void OnDisable() override;

    void BeforeBulletReads() override;
    void PhysicsGone() override;

private:
    friend class RopeAttachment;
    struct Pin;

    void Build();
    void Unbuild();
    void Attach(RopeAttachment& attachment);
    void Detach(RopeAttachment& attachment);
    bool Apply(Pin& pin);
    void Release(Pin& pin);
    // Where the particle lies on the line through `points`, in world space.
    Vec3 LaidOut(int particle) const;

    PhysicsWorld* physics_ = nullptr;
    std::unique_ptr<btSoftBody> body_;
    int builtSegments_ = 0;
    float particleMass_ = 0;
    std::vector<float> restLengths_;
    std::vector<bool> torn_;
    std::vector<bool> linked_;  // torn_ as of the last rebuild
    int rebuilds_ = 0;
    std::vector<std::unique_ptr<Pin>> pins_;
};

}  // namespace ew
