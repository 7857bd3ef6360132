/*
 * Simulates a rope as a Bullet soft body: a row of particles, each joined to the next by a link.
 * The body exists while the rope is enabled with a physics world; otherwise positions come from
 * the laid-out points. Tears and new attachments are at first just recorded. RebuildConstraints
 * later turns the torn flags into a new set of links, and BeforeBulletReads makes, refreshes or
 * drops the pins' holds. Taking the body down releases the pins first, then removes it from the
 * physics world, then frees it.
 */
#include "platform/rope/Rope.h"

#include <BulletSoftBody/btSoftBody.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/rope/RopeAttachment.h"

namespace ew {

namespace {

btVector3 RopeToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}

Vec3 RopeToVec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// Collision groups of a rope in the broadphase: all or nothing.
constexpr int kRopeGroup = 0x40000000;

}  // namespace

// One attachment as the rope holds it.
struct Rope::Pin {
    Handle<RopeAttachment> attachment;
    // Index into the body's nodes, worked out by Apply; -1 until then.
    int node = -1;
    // True while the pin holds its node, either by an anchor or by a mass of 0. Release and
    // BeforeBulletReads rely on it to know whether there is anything to undo or refresh.
    bool applied = false;
    Handle<Rigidbody> rigidbody;      // held both ways through Bullet's anchor
    btRigidBody* anchored = nullptr;  // the Bullet object the anchor points at
    Handle<GameObject> follow;        // a target without a body: the particle follows it
    bool fixedInWorld = false;
    Vec3 local{0, 0, 0};  // the particle in the followed object's space, or in the world
};

Rope::Rope() = default;

Rope::~Rope() {
    Unbuild();
}

// While a body exists the built count rules, so changing the setting does not shift the indices of
// a running rope.
int Rope::SegmentCount() const {
    return body_ ? builtSegments_ : segments.value;
}

Vec3 Rope::LaidOut(int particle) const {
    const std::vector<Vec3>& line = points.points;
    if (line.empty()) return transform().position();
    float total = 0;
    for (std::size_t i = 1; i < line.size(); ++i) total += glm::length(line[i] - line[i - 1]);
    // Particles are spaced evenly by length along the line, whatever the spacing of its points.
    // With points at x 0, 1 and 4 and 4 segments, particle 2 has 2 to go: 1 is used up by the
    // first piece, and the last 1 of the second piece's 3 lands it at x 2.
    float left = total * static_cast<float>(particle) / static_cast<float>(SegmentCount());
    for (std::size_t i = 1; i < line.size(); ++i) {
        const float piece = glm::length(line[i] - line[i - 1]);
        // The test on piece skips repeated points, where the first particle would otherwise divide
        // 0 by 0.
        if (left <= piece && piece > 0) return transform().TransformPoint(line[i - 1] + (line[i] - line[i - 1]) * (left / piece));
        left -= piece;
    }
    // Reached when rounding leaves the last particle a trace beyond the end, or when the line has
    // a single point.
    return transform().TransformPoint(line.back());
}

Vec3 Rope::ParticlePosition(int particle) const {
    if (particle < 0 || particle >= ParticleCount())
        throw std::out_of_range("rope particle " + std::to_string(particle) + " of " +
                                std::to_string(ParticleCount()));
    if (!body_) return LaidOut(particle);
    return RopeToVec(body_->m_nodes[particle].m_x);
}

std::pair<int, int> Rope::SegmentParticles(int segment) const {
    if (segment < 0 || segment >= SegmentCount())
        throw std::out_of_range("rope segment " + std::to_string(segment) + " of " +
                                std::to_string(SegmentCount()));
    return {segment, segment + 1};
}

bool Rope::IsTorn(int segment) const {
    return segment >= 0 && static_cast<std::size_t>(segment) < torn_.size() &&
           torn_[static_cast<std::size_t>(segment)];
}

// Sets a flag and leaves the Bullet link in place until RebuildConstraints runs. True means a new
// tear; an unknown or already torn segment gives false.
bool Rope::Tear(int segment) {
    if (segment < 0 || segment >= SegmentCount() || IsTorn(segment)) return false;
    if (torn_.size() < static_cast<std::size_t>(SegmentCount())) torn_.resize(SegmentCount(), false);
    torn_[static_cast<std::size_t>(segment)] = true;
    return true;
}

int Rope::IntactSegmentCount() const {
    if (!body_) return SegmentCount() - static_cast<int>(std::count(torn_.begin(), torn_.end(), true));
    // Counts Bullet's links, so with a body a tear shows here only after RebuildConstraints.
    return body_->m_links.size();
}

void Rope::RebuildConstraints() {
    // linked_ is the set of flags the present links were made from, so a call without new tears
    // costs just the comparison.
    if (!body_ || torn_ == linked_) return;
    body_->m_links.resize(0);
    for (int s = 0; s < builtSegments_; ++s) {
        if (torn_[static_cast<std::size_t>(s)]) continue;
        body_->appendLink(s, s + 1);
        btSoftBody::Link& link = body_->m_links[body_->m_links.size() - 1];
        // appendLink has just measured the nodes where they are now, perhaps stretched. These two
        // lines write the length noted at build, and its square, in place of that.
        link.m_rl = restLengths_[static_cast<std::size_t>(s)];
        link.m_c1 = link.m_rl * link.m_rl;
    }
    body_->m_bUpdateRtCst = true;
    linked_ = torn_;
    ++rebuilds_;
}

void Rope::OnEnable() {
    physics_ = world().GetSystem<PhysicsWorld>();
    // Without a physics world the rope stays unbuilt, and ParticlePosition answers from LaidOut.
    if (physics_) {
        Build();
        SoftBodyAccess::AddClient(*physics_, *this);
    }
}

void Rope::OnDisable() {
    // Off the client list first, then the body goes. physics_ is cleared last because Unbuild
    // needs it to reach the Bullet world.
    if (physics_) SoftBodyAccess::RemoveClient(*physics_, *this);
    Unbuild();
    physics_ = nullptr;
}

// Has to be called while the physics world still works, since Unbuild takes the body out of it.
void Rope::PhysicsGone() {
    Unbuild();
    physics_ = nullptr;
}

void Rope::Build() {
    btSoftRigidDynamicsWorld& dynamics = SoftBodyAccess::Dynamics(*physics_);
    builtSegments_ = segments.value;
    // There is one particle more than there are segments: a mass of 2.2 over 10 segments gives 11
    // particles of 0.2.
    particleMass_ = mass.value / static_cast<float>(builtSegments_ + 1);
    std::vector<btVector3> at;
    std::vector<btScalar> masses(static_cast<std::size_t>(builtSegments_ + 1), particleMass_);
    // body_ is still null here, which makes LaidOut divide by the setting, the same number as
    // builtSegments_.
    for (int p = 0; p <= builtSegments_; ++p) at.push_back(RopeToBt(LaidOut(p)));
    body_ = std::make_unique<btSoftBody>(&dynamics.getWorldInfo(), builtSegments_ + 1, at.data(), masses.data());
    for (int s = 0; s < builtSegments_; ++s) body_->appendLink(s, s + 1);
    restLengths_.clear();
    // Link s joins particles s and s + 1, so this list is indexed by segment.
    for (int s = 0; s < body_->m_links.size(); ++s) restLengths_.push_back(body_->m_links[s].m_rl);
    torn_.assign(static_cast<std::size_t>(builtSegments_), false);
    linked_ = torn_;
    rebuilds_ = 0;
    body_->m_materials[0]->m_kLST = stiffness.value;
    body_->m_cfg.piterations = iterations.value;
    body_->m_cfg.kDP = 0.005f;  // a little damping, so a hanging rope settles
    body_->m_cfg.collisions = collides ? btSoftBody::fCollision::SDF_RS : 0;
    body_->setUserPointer(nullptr);
    // The mask leaves out kRopeGroup, so ropes do not collide with each other. With collides off,
    // group and mask are both 0 and the broadphase pairs the rope with nothing.
    dynamics.addSoftBody(body_.get(), collides ? kRopeGroup : 0, collides ? ~kRopeGroup : 0);
    // Pins outlast the body but their holds do not, so the next BeforeBulletReads applies them to
    // the new one.
    for (auto& pin : pins_) pin->applied = false;
}

void Rope::Unbuild() {
    for (auto& pin : pins_) Release(*pin);
    if (body_ && physics_) SoftBodyAccess::Dynamics(*physics_).removeSoftBody(body_.get());
    body_.reset();
}

// Records the pin; the hold itself is made in the next BeforeBulletReads.
void Rope::Attach(RopeAttachment& attachment) {
    auto pin = std::make_unique<Pin>();
    pin->attachment = &attachment;
    pins_.push_back(std::move(pin));
}

void Rope::Detach(RopeAttachment& attachment) {
    // Release comes before the erase, or the anchor or the zero mass would stay on the body with
    // no pin left to undo it.
    for (auto& pin : pins_)
        if (pin->attachment.Get() == &attachment) Release(*pin);
    std::erase_if(pins_, [&](const auto& pin) { return pin->attachment.Get() == &attachment; });
}

void Rope::Release(Pin& pin) {
    if (!pin.applied || !body_) {
        pin.applied = false;
        return;
    }
    btSoftBody& body = *body_;
    if (pin.anchored) {
        // Goes backwards because the removal moves the last anchor into the gap, and that one has
        // been looked at already.
        for (int i = body.m_anchors.size() - 1; i >= 0; --i)
            if (body.m_anchors[i].m_node == &body.m_nodes[pin.node] && body.m_anchors[i].m_body == pin.anchored) {
                body.m_anchors.swap(i, body.m_anchors.size() - 1);
                body.m_anchors.pop_back();
            }
        body.m_collisionDisabledObjects.remove(pin.anchored);
    } else {
        // A pin without a body held its particle by mass 0; its share of the rope's mass lets it
        // move again.
        body.setMass(pin.node, particleMass_);
    }
    pin.anchored = nullptr;
    pin.applied = false;
    if (RopeAttachment* a = pin.attachment.Get()) a->holding_ = false;
}

// Makes the pin hold; false when it cannot yet (its body has no Bullet object until the next sync).
bool Rope::Apply(Pin& pin) {
    RopeAttachment* a = pin.attachment.Get();
    if (!a) return false;
    // Negative numbers count from the end: of 11 particles, -1 is number 10, while -20 is clamped
    // to 0.
    int node = a->particle.value < 0 ? ParticleCount() + a->particle.value : a->particle.value;
    node = std::clamp(node, 0, ParticleCount() - 1);
    pin.node = node;
    btSoftBody& body = *body_;
    GameObject* target = a->target.Get();
    // Parents are searched too, so a target that is part of a larger body is held by that body.
    Rigidbody* rb = target ? target->GetComponentInParent<Rigidbody>() : nullptr;
    if (rb) {
        // A disabled body is waited for: the pin holds it once it is back.
        btRigidBody* bullet = rb->isActiveAndEnabled() ? SoftBodyAccess::BodyOf(*rb) : nullptr;
        if (!bullet) return false;
        // The anchor keeps the particle where it now is relative to the body, at full influence,
        // and turns off collision between the two.
        body.appendAnchor(node, bullet, true, 1);
        pin.rigidbody = rb;
        pin.anchored = bullet;
    } else {
        pin.follow = target;
        pin.fixedInWorld = !target;
        const Vec3 at = RopeToVec(body.m_nodes[node].m_x);
        // Stored in the target's own space, so that its later moves and turns carry the particle
        // along.
        pin.local = target ? target->transform().InverseTransformPoint(at) : at;
        // Bullet treats mass 0 as immovable, so neither gravity nor the links pull the particle
        // away.
        body.setMass(node, 0);
    }
    pin.applied = true;
    a->holding_ = true;
    return true;
}

void Rope::BeforeBulletReads() {
    if (!body_) return;
    btSoftBody& body = *body_;
    std::erase_if(pins_, [&](auto& pin) {
        if (pin->attachment) return false;
        Release(*pin);
        return true;
    });
    for (auto& pinPtr : pins_) {
        Pin& pin = *pinPtr;
        if (!pin.applied) {
            // A pin that cannot hold yet stays unapplied and is tried again at the next call.
            Apply(pin);
            continue;
        }
        if (pin.anchored || pin.rigidbody) {
            // The body's Bullet object may have been rebuilt (or be gone while it is disabled).
            Rigidbody* rb = pin.rigidbody.Get();
            btRigidBody* now = rb && rb->isActiveAndEnabled() ? SoftBodyAccess::BodyOf(*rb) : nullptr;
            if (now == pin.anchored) continue;
            // The old Bullet object may be gone, so its address is compared but not followed. If
            // there is no new one, this writes null, which marks the anchor for the removal loop
            // below.
            for (int i = 0; i < body.m_anchors.size(); ++i)
                if (body.m_anchors[i].m_node == &body.m_nodes[pin.node] && body.m_anchors[i].m_body == pin.anchored)
                    body.m_anchors[i].m_body = now;
            body.m_collisionDisabledObjects.remove(pin.anchored);
            if (now) {
                body.m_collisionDisabledObjects.push_back(now);
            } else {
                for (int i = body.m_anchors.size() - 1; i >= 0; --i)
                    if (!body.m_anchors[i].m_body) {
                        body.m_anchors.swap(i, body.m_anchors.size() - 1);
                        body.m_anchors.pop_back();
                    }
                pin.applied = false;  // held again once the body is back
                pin.rigidbody = nullptr;
                if (RopeAttachment* a = pin.attachment.Get()) a->holding_ = false;
            }
            pin.anchored = now;
            continue;
        }
        if (pin.fixedInWorld) continue;
        GameObject* target = pin.follow.Get();
        if (!target) continue;  // its object is gone: the particle stays where it was left
        btSoftBody::Node& n = body.m_nodes[pin.node];
        const btVector3 to = RopeToBt(target->transform().TransformPoint(pin.local));
        if (to == n.m_x) continue;
        // The particle is placed rather than simulated: its old position goes to m_q, Bullet's
        // previous position, and its velocity is cleared.
        n.m_q = n.m_x;
        n.m_x = to;
        n.m_v.setZero();
        // The move happened outside Bullet's step, so the body's bounds are brought up to date
        // here.
        body.updateBounds();
    }
}

}  // namespace ew
