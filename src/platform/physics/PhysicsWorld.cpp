/*
 * Keeps a Bullet soft and rigid dynamics world in step with the scene's Collider and Rigidbody
 * components, and answers ray, sweep and overlap queries on it. Each registered component owns an
 * entry holding what was last seen of it; Sync compares entry and component and moves, refilters
 * or rebuilds the Bullet object where they differ, so steps and queries begin with it. A fixed
 * step then applies queued forces, lets Bullet step, writes poses back, gathers touching pairs and
 * compares them with the last step's to call Enter, Stay and Exit hooks. Registration serials
 * order entries, pairs and results, which keeps them repeatable. Hooks may unregister colliders
 * during delivery, so dropping their pairs waits until it ends.
 */
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SoftBodies.h"

namespace ew {

namespace {

// Colliders closer than this count as touching (a resting body hovers within it).
constexpr float kContactOffset = 0.01f;
// How far a continuous compound body swept to a hit is moved into the face, so that the step starts
// with the contact (a sweep may end a few millimetres short, beyond a contact's reach).
constexpr float kSweepSkin = 0.02f;
// Given to bodies and to colliders with their own object alike. Bullet multiplies the two
// frictions of a contact, so two such surfaces meet with 0.6 * 0.6 = 0.36.
constexpr float kFriction = 0.6f;
// Bullet's defaults (0.8 m/s, 1 rad/s) would put slowly sliding blocks to sleep.
constexpr float kSleepLinear = 0.05f;
constexpr float kSleepAngular = 0.05f;
// Limits the cast lines kept between two BeginFrame calls; casts beyond it are still answered but
// not drawn.
constexpr std::size_t kMaxCastLines = 4096;
constexpr Color kCastMissColor{0.3f, 0.8f, 1.0f, 1.0f};
constexpr Color kCastHitColor{1.0f, 0.25f, 0.2f, 1.0f};
constexpr Color kNormalColor{1.0f, 1.0f, 0.2f, 1.0f};

using PairKey = std::pair<std::uint64_t, std::uint64_t>;

// A touching or overlapping collider pair of one step; its contacts lie in a shared pool.
struct Pair {
    // The serials of both colliders, lower one first, so a pair has one key whichever way round
    // Bullet lists it.
    PairKey key;
    Collider* a = nullptr;  // the collider registered first
    Collider* b = nullptr;
    bool trigger = false;
    // A range in the contact pool that goes with the list the pair is in. Trigger pairs keep a
    // count of 0.
    std::uint32_t first = 0, count = 0;  // contacts, normals towards a
};

// The points of one pair in one manifold, before pairs are merged across manifolds.
struct RawPair {
    Pair pair;
    std::uint32_t order;  // keeps Bullet's order among the pieces of a pair
};

// Enter is for a pair found only in this step, Exit for one found only in the last, Stay for one
// in both.
enum class EventType { Enter, Stay, Exit };

// What to deliver for one pair; everything taken before any hook runs.
struct Event {
    EventType type;
    bool trigger;
    // Side 0 is the pair's a and side 1 its b; body and velocity use the same numbering.
    Collider* collider[2];
    Rigidbody* body[2];
    // Velocities from before Bullet's step, so a hook hears the speed of approach and not what the
    // solver left of it.
    Vec3 velocity[2];
    std::uint32_t first, count;  // contacts in the current pool
};

// The centre goes through the full transform, so scale and parents move it. The pose itself holds
// rotation and position only, because the scale is built into the shape.
btTransform ColliderPose(const Collider& c) {
    const Transform& t = c.transform();
    return btTransform(ToBt(t.rotation()), ToBt(t.TransformPoint(c.center)));
}

// The frame in which the children of a compound are placed. It has no scale either.
btTransform BodyPose(const Rigidbody& rb) {
    const Transform& t = rb.transform();
    return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

// The length is compared squared, hence kEps * kEps. A quaternion and its negative are the same
// rotation, so w may be near 1 or -1. As w is about 1 - angle² / 8, a tolerance of 1e-6 lets
// through a turn of roughly 0.003 rad.
bool IsIdentity(const btTransform& t) {
    constexpr btScalar kEps = 1e-6f;
    return t.getOrigin().length2() < kEps * kEps && std::abs(std::abs(t.getRotation().w()) - 1) < kEps;
}

// Asked again between hook calls, since a hook may deactivate or destroy either object.
bool Usable(const GameObject& go) {
    return go.activeInHierarchy() && !go.destroyPending();
}

// Drag as a factor 1 / (1 + drag dt) per step, expressed as Bullet's damping (v (1 - d)^dt).
btScalar Damping(float drag) {
    // Solves (1 - d)^dt = keep for d, which gives d = 1 - keep^(1 / dt). With a step of 0.02 s and
    // a drag of 5, keep is 1 / 1.1 = 0.909 and d is 1 - 0.909^50 = 0.9915; Bullet's 0.0085^0.02
    // per step is 0.909 again. Negative drag counts as none.
    const double dt = Time::kFixedDeltaTime;
    const double keep = 1.0 / (1.0 + dt * std::max(0.0f, drag));
    return static_cast<btScalar>(std::clamp(1.0 - std::pow(keep, 1.0 / dt), 0.0, 1.0));
}

// A layer is both an index into the 32 masks and a shift in a 32-bit word, so a value outside 0 to
// 31 would read past the table or shift by an undefined amount.
void CheckLayer(int layer) {
    if (layer < 0 || layer >= 32)
        throw std::invalid_argument("layer " + std::to_string(layer) + " out of range");
}

// Turns Bullet's debug drawing into a list of lines. Contact points, texts and warnings are
// dropped.
class LineCollector : public btIDebugDraw {
public:
    // Keeps a reference, so the vector has to outlive the collector.
    explicit LineCollector(std::vector<DebugLine>& out) : out_(out) {}
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
        out_.push_back({ToVec(from), ToVec(to), Color{color.x(), color.y(), color.z(), 1.0f}});
    }
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
    void reportErrorWarning(const char*) override {}
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int) override {}
    // Bullet asks for this mode to decide what to draw. It is constant because setDebugMode
    // ignores its argument.
    int getDebugMode() const override { return DBG_DrawWireframe; }

private:
    std::vector<DebugLine>& out_;
};

}  // namespace

// --- the state behind the interface ---------------------------------------------------------

struct PhysicsWorld::Impl {
    // Broadphase test: layers, the parts of one body, and which kinds of objects may meet.
    struct Filter : btOverlapFilterCallback {
        explicit Filter(Impl& owner) : impl(owner) {}
        // Bullet asks this when two bounding boxes begin to overlap or a proxy is refreshed. A
        // refused pair gets no manifold, and therefore no contact, no push and no hook.
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
            const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
            // A soft body (a rope) has no entry: it meets what its collision group and mask say.
            if (!o0->getUserPointer() || !o1->getUserPointer())
                return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
                       (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
            // From here both objects have an entry. The order of the tests matters: emptiness,
            // common body and layers can rule a pair out before the trigger rules can let it in.
            const Side a = Describe(o0), b = Describe(o1);
            if (a.empty || b.empty) return false;
            // Covers a body against its own triggers as well as two triggers of one body.
            if (a.body && a.body == b.body) return false;
            if (!impl.LayersCollide(a.layer, b.layer)) return false;
            // A trigger that belongs to a body meets whatever the layers allow, and a trigger
            // without one meets whatever belongs to a body. Only two sides without a body depend
            // on meetsStatic.
            if (a.trigger || b.trigger) {
                if (a.body || b.body) return true;
                // A flagged volume meets the static colliders of other objects, not its own object's.
                return (a.meetsStatic || b.meetsStatic) && a.owner != b.owner;
            }
            // Of two solids at least one must be dynamic. A kinematic platform against a static
            // wall, or against another kinematic body, makes no pair and so no collision hooks.
            return a.dynamic || b.dynamic;
        }
        // The facts that the filter compares, drawn from either kind of entry so that the rules
        // need not care which kind it was.
        struct Side {
            int layer = 0;
            const BodyEntry* body = nullptr;
            bool dynamic = false, trigger = false, empty = false;
            bool meetsStatic = false;
            const GameObject* owner = nullptr;  // a static collider's object
        };
        // Body objects stand for their solid children only, hence trigger is false there; a body's
        // triggers arrive as collider objects that carry the body. Layer and flags are those of
        // the entry, so Sync has to update them before it refreshes a proxy.
        static Side Describe(const btCollisionObject* o) {
            if (o->getUserIndex() == static_cast<int>(ObjectKind::Body)) {
                const auto* b = static_cast<const BodyEntry*>(o->getUserPointer());
                return {b->layer, b, !b->kinematic, false, b->children.empty()};
            }
            const auto* c = static_cast<const ColliderEntry*>(o->getUserPointer());
            return {c->layer,
                    c->body,
                    false,
                    c->trigger,
                    false,
                    c->trigger && c->meetsStatic,
                    c->collider ? &c->collider->gameObject() : nullptr};
        }
        Impl& impl;
    };

    explicit Impl(World& w)
        : world(w), dispatcher(&config), dynamics(&dispatcher, &broadphase, &solver, &config) {
        // With all bits set each layer meets each other one until IgnoreLayerCollision clears a
        // bit.
        layerMasks.fill(0xFFFFFFFFu);
        dynamics.getPairCache()->setOverlapFilterCallback(&filter);
        dynamics.setGravity(ToBt(gravity));
        // Soft bodies take gravity, broadphase and dispatcher from this struct and not from the
        // world, so SetGravity has to write the gravity here as well.
        btSoftBodyWorldInfo& info = dynamics.getWorldInfo();
        info.m_broadphase = &broadphase;
        info.m_dispatcher = &dispatcher;
        info.m_gravity = ToBt(gravity);
        // Zero densities keep Bullet from adding air or water forces to soft bodies.
        info.air_density = 0;
        info.water_density = 0;
        info.m_sparsesdf.Initialize();
    }

    ~Impl() {
        // The clients are told while the dynamics world still stands. The list is copied and
        // emptied first, so that a client calling RemoveClient from PhysicsGone finds nothing and
        // does not change the list being walked.
        const std::vector<SoftBodyClient*> leaving = softClients;
        softClients.clear();
        for (SoftBodyClient* client : leaving)
            if (client) client->PhysicsGone();
        // Bullet holds plain pointers to these objects, so they leave the world before their
        // entries are freed. The components can live on, so their entry_ is cleared too.
        for (auto& b : bodies) {
            if (b->body) dynamics.removeRigidBody(b->body.get());
            if (b->rigidbody) b->rigidbody->entry_ = nullptr;
        }
        for (auto& c : colliders) {
            if (c->object) dynamics.removeCollisionObject(c->object.get());
            if (c->collider) c->collider->entry_ = nullptr;
        }
    }

    bool LayersCollide(int a, int b) const {
        // Bit b of row a. For layers 3 and 5 this is bit 5 of layerMasks[3]. Masking with 31 keeps
        // index and shift in range, so a layer of 35 would read as 3.
        return (layerMasks[static_cast<std::size_t>(a & 31)] >> (b & 31)) & 1u;
    }

    // --- entries -------------------------------------------------------------------------------

    static ColliderEntry* EntryFor(const btCollisionObject* o, int index) {
        // Objects without a user pointer, such as soft bodies, have no collider to name.
        if (!o || !o->getUserPointer()) return nullptr;
        // An object of its own belongs to one collider, so the index (a triangle of a mesh, for
        // instance) does not matter.
        if (o->getUserIndex() == static_cast<int>(ObjectKind::Collider))
            return static_cast<ColliderEntry*>(o->getUserPointer());
        // For a compound, Bullet's index is the number of the child shape. This works because
        // Rebuild adds to children and to the compound in the same order.
        const auto* b = static_cast<const BodyEntry*>(o->getUserPointer());
        if (index >= 0 && static_cast<std::size_t>(index) < b->children.size())
            return b->children[static_cast<std::size_t>(index)];
        // A body that uses its one child's shape directly gets no child index. With several
        // children and no usable index, the hit cannot be assigned to a collider and is dropped by
        // the callers.
        return b->children.size() == 1 ? b->children.front() : nullptr;
    }

    static bool Accept(const ColliderEntry* e, LayerMask mask, QueryTriggers triggers) {
        // The layer is read from the game object, so each child of a compound is judged by its own
        // layer and not by its body's.
        return e && e->collider && mask.Contains(e->collider->gameObject().layer()) &&
               (!e->trigger || triggers == QueryTriggers::Collide);
    }

    // Query filter per Bullet object: a body passes when one of its children may be hit (each hit
    // is still checked by its child). A query that starts inside a body none of whose colliders it
    // asks for (the walker's ground check, from inside the walker) never runs the narrow phase
    // against it, which would be a penetration solve per child.
    static bool AcceptObject(const btCollisionObject* o, LayerMask mask, QueryTriggers triggers) {
        // Soft bodies have no entry and are therefore passed over by the queries.
        if (!o->getUserPointer()) return false;
        if (o->getUserIndex() == static_cast<int>(ObjectKind::Body)) {
            const auto& children = static_cast<const BodyEntry*>(o->getUserPointer())->children;
            return std::any_of(children.begin(), children.end(),
                               [&](const ColliderEntry* e) { return Accept(e, mask, triggers); });
        }
        return Accept(static_cast<const ColliderEntry*>(o->getUserPointer()), mask, triggers);
    }

    // Walks from the collider's own object up through its parents and takes the first registered
    // Rigidbody. One without an entry is skipped, so a collider under it goes to a body further up
    // or, failing that, to none.
    BodyEntry* ResolveBody(const Collider& c) const {
        for (const Transform* t = &c.transform(); t; t = t->parent())
            for (const auto& comp : t->gameObject().components())
                if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->entry_) return rb->entry_;
        return nullptr;
    }

    // Wakes dynamic bodies whose boxes lie near the object. Bullet would otherwise leave a
    // sleeping body hanging where its support was taken away. The search uses the box stored in
    // the broadphase, so the object has to be in the world and its box up to date.
    void WakeAround(const btCollisionObject* obj) {
        const btBroadphaseProxy* proxy = obj->getBroadphaseHandle();
        if (!proxy) return;
        struct Waker : btBroadphaseAabbCallback {
            bool process(const btBroadphaseProxy* p) override {
                auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
                if (o->getUserIndex() == static_cast<int>(ObjectKind::Body) &&
                    !o->isStaticOrKinematicObject())
                    o->activate(true);
                return true;
            }
        } waker;
        // Wider than kContactOffset, so that a body hovering within contact distance is reached.
        const btVector3 slack(0.05f, 0.05f, 0.05f);
        broadphase.aabbTest(proxy->m_aabbMin - slack, proxy->m_aabbMax + slack, waker);
    }

    void RemoveOwnObject(ColliderEntry& e) {
        if (!e.object) return;
        // Has to come before the removal, which takes away the proxy whose box is searched.
        WakeAround(e.object.get());
        dynamics.removeCollisionObject(e.object.get());
        objectsChanged = true;
        e.object.reset();
    }

    // Takes the Bullet side of a body down but leaves b.colliders alone, so Rebuild can gather the
    // children again from it. The caller keeps the entry.
    void RemoveBody(BodyEntry& b) {
        for (ColliderEntry* c : b.children)
            if (c->compoundOwner == &b) c->compoundOwner = nullptr;
        b.children.clear();
        if (b.body) {
            WakeAround(b.body.get());
            dynamics.removeRigidBody(b.body.get());
            objectsChanged = true;
        }
        // The body goes before the compound it may point at.
        b.body.reset();
        b.compound.reset();
    }

    // Moves a collider from one body to another, either of which may be null. b.colliders lists
    // what belongs to a body; b.children, filled in Rebuild, lists only what sits in its compound.
    // Both bodies are marked for a rebuild.
    void SetBody(ColliderEntry& e, BodyEntry* body) {
        if (e.body) {
            std::erase(e.body->colliders, &e);
            e.body->dirty = true;
        }
        e.body = body;
        if (body) {
            // Sorted by serial, so the order of the child shapes does not depend on the order in
            // which colliders found their body.
            auto at = std::lower_bound(
                body->colliders.begin(), body->colliders.end(), &e,
                [](const ColliderEntry* x, const ColliderEntry* y) { return x->serial < y->serial; });
            body->colliders.insert(at, &e);
            body->dirty = true;
        }
        // With another body the collider may have to change between an object of its own and a
        // place in a compound.
        e.placementDirty = true;
    }

    // --- sync ----------------------------------------------------------------------------------

    void Sync() {
        // A body that came or went can change the owner of colliders that did not move, so each of
        // them looks again. The flag is taken and cleared before the work starts.
        const bool resolveAll = bodiesChanged;
        bodiesChanged = false;
        // Colliders first: they build their shapes, give up or create their own objects and mark
        // bodies dirty, and SyncBody then rebuilds from the result.
        for (auto& c : colliders) SyncCollider(*c, resolveAll);
        for (auto& b : bodies) SyncBody(*b);
        // Bodies that used the old shapes have been rebuilt by now, so nothing in Bullet points at
        // them any more.
        retired.clear();
    }

    // Finds changes by comparison, as the components' fields are plain values that can be set at
    // any time. It runs in a fixed order: owner, shape, flags, then placement, because each of
    // these can make a new placement necessary.
    void SyncCollider(ColliderEntry& e, bool resolveAll) {
        const Collider& c = *e.collider;
        const Transform& t = c.transform();
        const auto version = t.version();
        const bool moved = version != e.seenVersion;
        if (moved || resolveAll || e.needsResolve) {
            if (BodyEntry* body = ResolveBody(c); body != e.body) SetBody(e, body);
            e.needsResolve = false;
        }
        const ShapeParams params = c.Params();
        // An unmoved transform keeps its scale, so the stored one will do.
        const Vec3 scale = moved || !e.built ? t.lossyScale() : e.scale;
        // Bullet does not simulate dynamic triangle meshes, so a concave shape is allowed only
        // without a body or on a kinematic one. Switching isKinematic therefore rebuilds the
        // shape.
        const bool allowConcave = !e.body || e.body->rigidbody->isKinematic;
        if (!e.built || params != e.params || scale != e.scale || allowConcave != e.allowConcave) {
            // Bullet objects may still point at the old shape until they are rebuilt below.
            retired.push_back(std::move(e.shape));
            e.shape = BuiltShape{};
            c.BuildShape(scale, allowConcave, e.shape);
            e.params = params;
            e.scale = scale;
            e.allowConcave = allowConcave;
            e.built = true;
            e.placementDirty = true;
        }
        // A collider that turns into a trigger has to leave its compound for an object of its own,
        // and the other way round.
        if (c.isTrigger != e.trigger || c.meetsStatic != e.meetsStatic) {
            e.trigger = c.isTrigger;
            e.meetsStatic = c.meetsStatic;
            e.placementDirty = true;
        }
        const bool recentred = c.center != e.center;
        e.center = c.center;
        const int layer = c.gameObject().layer();
        const bool relayered = layer != e.layer;
        // Stored before anything is added or refreshed below, since the broadphase filter reads
        // the layer from the entry.
        e.layer = layer;
        // Place works from the current pose and layer, so the smaller updates in the other
        // branches are not needed after it.
        if (e.placementDirty) {
            Place(e);
        } else if (e.object) {
            // The box has to be updated before WakeAround, which searches with it. Triggers hold
            // nothing up, so they wake nobody.
            if (moved || recentred) {
                objectsChanged = true;
                e.object->setWorldTransform(ColliderPose(c));
                dynamics.updateSingleAabb(e.object.get());
                if (!e.trigger) WakeAround(e.object.get());
            }
            if (relayered) {
                // Makes the broadphase ask the filter again, as existing pairs were judged by the
                // old layer.
                dynamics.refreshBroadphaseProxy(e.object.get());
                objectsChanged = true;
            }
        } else if (e.compoundOwner &&
                   (recentred || (moved && &c.gameObject() != &e.body->rigidbody->gameObject()))) {
            // A collider on a child object may have moved relative to its body.
            e.compoundOwner->childPosesDirty = true;
        }
        e.seenVersion = version;
    }

    // Decides where a collider lives. Solid convex ones with a body go into its compound, which
    // SyncBody rebuilds later in the same Sync. Triggers, concave shapes and colliders without a
    // body get a static object that SyncCollider moves along with the transform.
    void Place(ColliderEntry& e) {
        e.placementDirty = false;
        const bool inCompound = e.body && !e.trigger && !e.shape.concave;
        // Both the compound it leaves and the one it joins need a rebuild; they may be the same.
        if (e.compoundOwner) e.compoundOwner->dirty = true;
        if (inCompound) e.body->dirty = true;
        // A collider must not keep its own object when it joins a compound, because Rebuild skips
        // those that have one.
        RemoveOwnObject(e);
        if (inCompound) return;
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(e.shape.shape.get());
        obj->setUserPointer(&e);
        obj->setUserIndex(static_cast<int>(ObjectKind::Collider));
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        // Bullet still finds the contacts, which ScanContacts needs, but its solver does not push.
        if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        obj->setCollisionFlags(flags);
        obj->setFriction(kFriction);
        obj->setWorldTransform(ColliderPose(*e.collider));
        // Triggers stay awake so that they see sleeping bodies enter; static solids sleep like Bullet's.
        obj->forceActivationState(e.trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        // Adding the object can run the broadphase filter at once, so the user pointer, index and
        // shape have to be set by now.
        dynamics.addCollisionObject(obj.get());
        objectsChanged = true;
        e.object = std::move(obj);
        if (!e.trigger) WakeAround(e.object.get());
    }

    // The collider's pose as seen from the body. With an unrotated body at (1, 0, 0) and a
    // collider at (3, 0, 0) it is an offset of (2, 0, 0).
    btTransform LocalPose(const ColliderEntry& e, const btTransform& bodyPose) const {
        return bodyPose.inverse() * ColliderPose(*e.collider);
    }

    void SyncBody(BodyEntry& b) {
        Rigidbody& rb = *b.rigidbody;
        const auto version = rb.transform().version();
        // Bullet treats a mass of zero as immovable, so a dynamic body keeps at least a tiny one.
        const float mass = std::max(rb.mass, 1e-4f);
        // Mass, inertia and the kinematic flag are fixed when the Bullet body is made, so a change
        // of them means a new one. A kinematic body has no use for its mass and ignores changes of
        // it.
        if (rb.isKinematic != b.kinematic || (!b.kinematic && mass != b.mass)) b.dirty = true;
        if (b.childPosesDirty && b.direct && !IsIdentity(LocalPose(*b.children.front(), BodyPose(rb))))
            b.dirty = true;  // the one child has left the body's origin: it needs a compound now
        const int layer = rb.gameObject().layer();
        const bool relayered = layer != b.layer;
        b.layer = layer;
        if (b.dirty) {
            Rebuild(b);
        } else {
            ApplyProperties(b, false);
            btRigidBody& body = *b.body;
            if (b.childPosesDirty && !b.direct) {
                objectsChanged = true;
                const btTransform pose = BodyPose(rb);
                // The false puts off recomputing the compound's bounds after each child; one call
                // after the loop does it.
                for (std::size_t i = 0; i < b.children.size(); ++i)
                    b.compound->updateChildTransform(static_cast<int>(i), LocalPose(*b.children[i], pose),
                                                     false);
                b.compound->recalculateLocalAabb();
            }
            // WriteBack stores the version after its own writes, so a different one means that
            // something else moved the transform. The body is then put there and woken.
            if (version != b.seenVersion) {
                objectsChanged = true;
                const btTransform pose = BodyPose(rb);
                body.setWorldTransform(pose);
                // A kinematic body keeps its last pose here: Bullet derives the push velocity from it.
                if (!b.kinematic) body.setInterpolationWorldTransform(pose);
                body.activate(true);
            }
            // Without a fresh box, queries made before the next step would look for the body at
            // its old place.
            if (b.childPosesDirty || version != b.seenVersion) dynamics.updateSingleAabb(&body);
            if (relayered) {
                dynamics.refreshBroadphaseProxy(&body);
                objectsChanged = true;
            }
        }
        b.childPosesDirty = false;
        b.seenVersion = version;
    }

    // Makes the Bullet body anew from the component and the colliders that belong to it. An
    // existing body's velocities are carried over, so changing a mass or adding a collider does
    // not stop it.
    void Rebuild(BodyEntry& b) {
        Rigidbody& rb = *b.rigidbody;
        // A body without a Bullet side yet starts with the velocities kept in the component, which
        // Unregister also saves there.
        btVector3 v = ToBt(rb.velocity_), w = ToBt(rb.angularVelocity_);
        const bool first = !b.body;
        if (b.body) {
            v = b.body->getLinearVelocity();
            w = b.body->getAngularVelocity();
        }
        // Clears children and compoundOwner of the old build, which the loop below fills again.
        RemoveBody(b);
        const btTransform pose = BodyPose(rb);
        b.compound = std::make_unique<btCompoundShape>();
        for (ColliderEntry* e : b.colliders) {
            // Those with an object of their own are triggers and concave shapes; they stay out of
            // the compound.
            if (!e->built || e->object) continue;
            e->compoundOwner = &b;
            // children and the compound's shapes must grow together, as EntryFor uses the shape's
            // number as an index into children.
            b.children.push_back(e);
            b.compound->addChildShape(LocalPose(*e, pose), e->shape.shape.get());
        }
        // One shape at the body's origin needs no compound (which costs a level of collision dispatch).
        b.direct = b.children.size() == 1 && IsIdentity(b.compound->getChildTransform(0));
        const bool kinematic = rb.isKinematic;
        const float mass = kinematic ? 0.0f : std::max(rb.mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (!kinematic) {
            // A compound estimates its inertia from its bounding box, so a single child asks its
            // own shape instead, without a term for its offset.
            if (b.children.size() == 1) {
                b.children.front()->shape.shape->calculateLocalInertia(mass, inertia);
            } else if (!b.children.empty()) {
                b.compound->calculateLocalInertia(mass, inertia);
            } else {
                // The inertia of a solid ball of radius 1, 2/5 m r², so a mass of 2 gives 0.8
                // about each axis. At zero Bullet would not let the body turn at all.
                inertia = btVector3(0.4f, 0.4f, 0.4f) * mass;
            }
        }
        // Bullet needs some shape even for a body without colliders; the filter keeps such a body
        // out of pairs.
        btCollisionShape* shape = b.children.empty() ? static_cast<btCollisionShape*>(&b.empty)
                                  : b.direct         ? b.children.front()->shape.shape.get()
                                                     : static_cast<btCollisionShape*>(b.compound.get());
        // There is no motion state: SyncBody and WriteBack carry the poses in both directions
        // themselves.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_friction = kFriction;
        info.m_linearSleepingThreshold = kSleepLinear;
        info.m_angularSleepingThreshold = kSleepAngular;
        info.m_startWorldTransform = pose;
        b.body = std::make_unique<btRigidBody>(info);
        btRigidBody& body = *b.body;
        body.setUserPointer(&b);
        body.setUserIndex(static_cast<int>(ObjectKind::Body));
        // Keeps addRigidBody and the world's setGravity from overwriting the gravity that
        // ApplyProperties gives to each body.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        // Bullet marks a body of zero mass as static. The flag is exchanged for the kinematic one
        // so that its moves push others.
        if (kinematic) {
            body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                   btCollisionObject::CF_KINEMATIC_OBJECT);
        }
        // Set before addRigidBody, which may run the filter, and the filter reads it to tell
        // whether the body is dynamic.
        b.kinematic = kinematic;
        b.mass = kinematic ? b.mass : mass;
        dynamics.addRigidBody(&body);
        objectsChanged = true;
        // Comes before the velocities are set, because they are multiplied by the axis factors it
        // sets.
        ApplyProperties(b, true);
        if (kinematic) {
            // Bullet derives a kinematic body's velocity from its moves only while it is not
            // asleep.
            body.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            body.setLinearVelocity(v * body.getLinearFactor());
            body.setAngularVelocity(w * body.getAngularFactor());
            // A request to sleep counts only for the first Bullet body of an entry. After a later
            // rebuild the body wakes, since its shape or mass may no longer suit where it rests.
            if (first && rb.sleepRequested_) {
                body.setActivationState(ISLAND_SLEEPING);
            } else {
                body.activate(true);
            }
        }
        rb.sleepRequested_ = false;
        b.dirty = false;
    }

    // Passes on only what differs from the last values seen, so that an unchanged sleeping body is
    // not disturbed. With force it writes all of them, for a new body or a changed world gravity.
    void ApplyProperties(BodyEntry& b, bool force) {
        const Rigidbody& rb = *b.rigidbody;
        btRigidBody& body = *b.body;
        if (force || rb.constraints != b.constraints) {
            b.constraints = rb.constraints;
            // A frozen axis gets the factor 0 and a free one 1, by which Bullet multiplies forces
            // and impulses.
            auto axis = [&](RigidbodyConstraints flag) { return HasAny(rb.constraints, flag) ? 0.0f : 1.0f; };
            body.setLinearFactor(btVector3(axis(RigidbodyConstraints::FreezePositionX),
                                           axis(RigidbodyConstraints::FreezePositionY),
                                           axis(RigidbodyConstraints::FreezePositionZ)));
            body.setAngularFactor(btVector3(axis(RigidbodyConstraints::FreezeRotationX),
                                            axis(RigidbodyConstraints::FreezeRotationY),
                                            axis(RigidbodyConstraints::FreezeRotationZ)));
            // Bullet integrates the stored velocity as it is: clear it on the frozen axes.
            body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
            body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
        }
        if (force || rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
            b.drag = rb.drag;
            b.angularDrag = rb.angularDrag;
            body.setDamping(Damping(rb.drag), Damping(rb.angularDrag));
        }
        const bool continuous = rb.collisionDetectionMode == Rigidbody::CollisionDetection::Continuous;
        if (force || continuous != b.continuous) {
            b.continuous = continuous;
            SetSweep(body, continuous);
        }
        if (force || rb.useGravity != b.useGravity) {
            b.useGravity = rb.useGravity;
            body.setGravity(rb.useGravity && !b.kinematic ? ToBt(gravity) : btVector3(0, 0, 0));
            // A sleeping body would otherwise stay in the air when gravity is switched on.
            if (!b.kinematic) body.activate(true);
        }
    }

    // Bullet sweeps a sphere along a step that moves the body further than the threshold and stops
    // the body at the sphere's first hit. The sphere fits inside the body's shape, so the body stops
    // at or just into what it meets and the next step's contact holds it there.
    static void SetSweep(btRigidBody& body, bool continuous) {
        // Half the smallest side of the shape's box is the measure. A body with half sides of 0.5,
        // 0.2 and 1 is swept once a step moves it more than 0.2, with a sphere of radius 0.18.
        btVector3 low, high;
        body.getCollisionShape()->getAabb(btTransform::getIdentity(), low, high);
        const btVector3 half = (high - low) * 0.5f;
        // To Bullet a threshold of 0 means no sweeping, so a very flat or empty shape gets a small
        // one instead.
        const btScalar inner = std::max<btScalar>(half[half.minAxis()], 1e-3f);
        body.setCcdMotionThreshold(continuous ? inner : 0);
        body.setCcdSweptSphereRadius(continuous ? inner * 0.9f : 0);
    }

    // Bullet sweeps a body only when its shape is convex, so a continuous body whose collider sits
    // off its origin (a compound: an arrow's box ahead of its centre) would cross a thin wall in one
    // step. Such a body about to move further than its threshold sweeps each of its shapes along
    // the step's motion first and is moved on to where the first one touches something it collides
    // with, keeping its velocity: the step then meets that contact at its start, so the body stops
    // at the face it hit and both sides hear the contact.
    void SweepCompoundBodies(float dt) {
        for (auto& bp : bodies) {
            BodyEntry& b = *bp;
            // A direct body has a single shape at its origin and is left to Bullet's own sweep.
            if (!b.body || b.kinematic || !b.continuous || b.direct || !b.compound) continue;
            btRigidBody& body = *b.body;
            if (!body.isActive()) continue;
            // The way the body is about to go, with gravity added to its velocity as in Bullet's
            // step. At 50 m/s and a step of 0.02 s that is 1 m, less on frozen axes.
            const btVector3 motion =
                (body.getLinearVelocity() + body.getGravity() * dt) * body.getLinearFactor() * dt;
            // Both sides are squares. Slower bodies cannot skip past a wall and save themselves
            // the sweep.
            if (motion.length2() <= body.getCcdSquareMotionThreshold()) continue;
            const btTransform pose = body.getWorldTransform();
            // A row of the layer table has the same bit layout as a layer mask, so it can serve
            // directly as the query's mask.
            const LayerMask mask{layerMasks[static_cast<std::size_t>(b.layer & 31)]};
            btScalar first = 1;
            for (int i = 0; i < b.compound->getNumChildShapes(); ++i) {
                btCollisionShape* child = b.compound->getChildShape(i);
                if (!child->isConvex()) continue;
                const btTransform from = pose * b.compound->getChildTransform(i);
                btTransform to = from;
                to.setOrigin(from.getOrigin() + motion);
                SweepCallback cb;
                // What a shape already overlaps is left out, otherwise a body lying on the floor
                // would be stopped by the floor at once.
                const std::vector<ColliderEntry*> ignore = Overlapping(*child, from, mask, QueryTriggers::Ignore);
                cb.mask = mask;
                cb.ignore = &ignore;
                cb.self = &body;
                dynamics.convexSweepTest(static_cast<btConvexShape*>(child), from, to, cb);
                // The shapes all move by the same motion, so the smallest fraction among them
                // limits the whole body.
                if (cb.best) first = std::min(first, cb.m_closestHitFraction);
            }
            if (first >= 1) continue;
            const btScalar length = motion.length();
            // With a motion of 1 m and a first hit at 0.4, the body is moved 0.4 + 0.02 = 0.42 m.
            // The min keeps the skin from carrying it past the end of the motion.
            const btScalar reach = std::min(length, length * first + kSweepSkin);
            btTransform moved = pose;
            moved.setOrigin(pose.getOrigin() + motion * (reach / length));
            // Only the position changes; the turn during the step is left to Bullet.
            body.setWorldTransform(moved);
            body.setInterpolationWorldTransform(moved);
        }
    }

    // --- the step ------------------------------------------------------------------------------

    void ApplyPending(float dt) {
        for (auto& bp : bodies) {
            BodyEntry& b = *bp;
            Rigidbody& rb = *b.rigidbody;
            if (rb.queued_) Apply(b, rb, dt);
            // Taken after the queued impulses and before the step. MakeEvent hands it on, and the
            // relative velocity in a collision is computed from it.
            b.preStepVelocity = b.body ? ToVec(b.body->getLinearVelocity()) : Vec3(0);
        }
    }

    // Hands what AddForce and AddTorque queued to the body and clears it.
    static void Apply(BodyEntry& b, Rigidbody& rb, float dt) {
        // The queue is emptied for a kinematic body too, so that old forces do not strike when it
        // becomes dynamic later.
        rb.queued_ = false;
        if (b.body && !b.kinematic) {
            btRigidBody& body = *b.body;
            // An angular acceleration becomes a change of velocity over this step and is added to
            // the direct changes.
            const Vec3 dw = rb.deltaW_ + rb.angularAcceleration_ * dt;
            // Sums of zero are left out, because applying them would wake a sleeping body for
            // nothing.
            if (rb.deltaV_ != Vec3(0) || dw != Vec3(0) || rb.angularImpulse_ != Vec3(0)) {
                body.setLinearVelocity(body.getLinearVelocity() + ToBt(rb.deltaV_) * body.getLinearFactor());
                // dw is a change of angular velocity and ignores the mass; the impulse goes
                // through the inverse inertia, so a heavy body turns less.
                const btVector3 spin = ToBt(dw) + body.getInvInertiaTensorWorld() * ToBt(rb.angularImpulse_);
                body.setAngularVelocity(body.getAngularVelocity() + spin * body.getAngularFactor());
                body.activate(true);
            }
            // Forces are handed over as forces and Bullet integrates them during the step, whereas
            // the velocity changes above take effect at once.
            if (rb.force_ != Vec3(0) || rb.torque_ != Vec3(0)) {
                body.applyCentralForce(ToBt(rb.force_));
                body.applyTorque(ToBt(rb.torque_));
                body.activate(true);
            }
        }
        rb.force_ = rb.deltaV_ = rb.torque_ = rb.angularAcceleration_ = rb.angularImpulse_ = rb.deltaW_ =
            Vec3(0);
    }

    void WriteBack() {
        for (auto& bp : bodies) {
            BodyEntry& b = *bp;
            // A kinematic body is led by its transform and not the reverse, and a sleeping one has
            // not moved.
            if (!b.body || b.kinematic || !b.body->isActive()) continue;
            const btTransform& tr = b.body->getWorldTransform();
            Transform& t = b.rigidbody->transform();
            t.SetPosition(ToVec(tr.getOrigin()));
            t.SetRotation(ToQuat(tr.getRotation()));
            // Our own write is no move: the body and its compound children stay where they are.
            b.seenVersion = t.version();
            // Triggers and concave colliders of the body are not among its children. Their stored
            // version falls behind here, and so the next Sync moves their own objects after the
            // body.
            for (ColliderEntry* c : b.children) c->seenVersion = c->collider->transform().version();
        }
    }

    // Bullet refreshes a manifold only in a step in which a body of it is awake. When every body of
    // every manifold slept through the last scan and this step, and the world holds the same objects
    // and manifolds, this step's pairs are the last step's and need no scan.
    bool ContactsUnchanged() {
        // The loop does not stop at the first difference, because scannedManifolds and the sleep
        // flag must be complete for the comparison in the next step.
        const auto count = static_cast<std::size_t>(dispatcher.getNumManifolds());
        bool same = !objectsChanged && asleepAtScan && count == scannedManifolds.size();
        bool asleep = true;
        scannedManifolds.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(static_cast<int>(i));
            // Triggers and kinematic bodies have deactivation disabled and count as awake, so a
            // manifold with one of them forces a scan each step.
            asleep = asleep && !m->getBody0()->isActive() && !m->getBody1()->isActive();
            if (scannedManifolds[i] != m) {
                // Stored for comparing addresses only; a manifold from an earlier step may be
                // gone.
                scannedManifolds[i] = m;
                same = false;
            }
        }
        // The scan that follows covers the changes so far, so the flag starts afresh for the next
        // step.
        objectsChanged = false;
        asleepAtScan = asleep;
        return same && asleep;
    }

    void ScanContacts() {
        // When nothing can have changed, pairs and contacts stay as they are and DiffPairs reports
        // a Stay for each pair.
        contactsKept = ContactsUnchanged();
        if (contactsKept) return;
        raw.clear();
        rawContacts.clear();
        const int count = dispatcher.getNumManifolds();
        for (int i = 0; i < count; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const std::size_t manifoldStart = raw.size();
            for (int j = 0; j < m->getNumContacts(); ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                ColliderEntry* e0 = EntryFor(m->getBody0(), pt.m_index0);
                ColliderEntry* e1 = EntryFor(m->getBody1(), pt.m_index1);
                if (!e0 || !e1 || e0 == e1) continue;
                const bool trigger = e0->trigger || e1->trigger;
                // Bullet also keeps points of shapes that are merely near. Solids count up to
                // kContactOffset apart, triggers only when they really touch or overlap.
                if (pt.getDistance() > (trigger ? 0.0f : kContactOffset)) continue;
                // Serials 7 and 3 give the key {3, 7}, whichever of the two is Bullet's body 0.
                const bool swap = e1->serial < e0->serial;
                const ColliderEntry* a = swap ? e1 : e0;
                const ColliderEntry* b = swap ? e0 : e1;
                const PairKey key{a->serial, b->serial};
                // Points of a manifold mostly share one pair (compound children may differ).
                RawPair* piece = nullptr;
                // Looks only at pieces of this manifold. Pieces of the same pair from other
                // manifolds are joined after the sort.
                for (std::size_t k = manifoldStart; k < raw.size(); ++k)
                    if (raw[k].pair.key == key) piece = &raw[k];
                if (!piece) {
                    // A new piece starts with an empty run at the end of the pool; its position in
                    // raw serves as its order.
                    raw.push_back({{key, a->collider, b->collider, trigger,
                                    static_cast<std::uint32_t>(rawContacts.size()), 0},
                                   static_cast<std::uint32_t>(raw.size())});
                    piece = &raw.back();
                }
                // For a trigger pair it is enough to know that it exists, so its points are not
                // kept.
                if (trigger) continue;
                // Bullet's normal points from body 1 towards body 0.
                if (piece->pair.first + piece->pair.count != rawContacts.size()) {
                    // Interleaved with another piece of this manifold: start this piece's run anew.
                    std::vector<ContactPoint> run(
                        rawContacts.begin() + piece->pair.first,
                        rawContacts.begin() + piece->pair.first + piece->pair.count);
                    // Runs have to be contiguous. If piece A has points 0 and 1, B has 2, and
                    // another of A arrives, A's two are copied to 3 and 4 and the new one becomes
                    // 5. The old places stay in the pool without being referred to.
                    piece->pair.first = static_cast<std::uint32_t>(rawContacts.size());
                    rawContacts.insert(rawContacts.end(), run.begin(), run.end());
                }
                // The contact lies midway between the two surfaces. When the colliders were
                // swapped the normal is turned round, so it points towards a in either case.
                rawContacts.push_back({ToVec((pt.m_positionWorldOnA + pt.m_positionWorldOnB) * 0.5f),
                                       ToVec(pt.m_normalWorldOnB) * (swap ? -1.0f : 1.0f), pt.getDistance()});
                ++piece->pair.count;
            }
        }
        // Brings the pieces of one pair together for the merge and puts the pairs in key order, on
        // which DiffPairs relies.
        std::sort(raw.begin(), raw.end(), [](const RawPair& x, const RawPair& y) {
            return x.pair.key != y.pair.key ? x.pair.key < y.pair.key : x.order < y.order;
        });
        nowPairs.clear();
        nowContacts.clear();
        // After the sort, two neighbours with the same key mean that a pair came from more than
        // one manifold.
        const bool split = std::adjacent_find(raw.begin(), raw.end(), [](const RawPair& x, const RawPair& y) {
                               return x.pair.key == y.pair.key;
                           }) != raw.end();
        if (!split) {
            // Every pair came in one piece: its run of points can stay where it is in the pool.
            for (const RawPair& r : raw) nowPairs.push_back(r.pair);
            nowContacts.swap(rawContacts);
            return;
        }
        // Appends the pieces of each pair one after another to a new pool. Pieces with 2 and 3
        // points become one pair with 5, starting where the first was put.
        for (const RawPair& r : raw) {
            if (nowPairs.empty() || nowPairs.back().key != r.pair.key) {
                nowPairs.push_back(r.pair);
                nowPairs.back().first = static_cast<std::uint32_t>(nowContacts.size());
                nowPairs.back().count = 0;
            }
            nowContacts.insert(nowContacts.end(), rawContacts.begin() + r.pair.first,
                               rawContacts.begin() + r.pair.first + r.pair.count);
            nowPairs.back().count += r.pair.count;
        }
    }

    // Looks up bodies and velocities now, because a hook may unregister them before the event is
    // delivered. An Exit reports no points: its range refers to the last step's pool, which has
    // been swapped out by then.
    static Event MakeEvent(EventType type, const Pair& p) {
        Event ev{type,
                 p.trigger,
                 {p.a, p.b},
                 {nullptr, nullptr},
                 {},
                 p.first,
                 type == EventType::Exit ? 0 : p.count};
        for (int side = 0; side < 2; ++side) {
            const ColliderEntry* e = ev.collider[side]->entry_;
            const BodyEntry* body = e ? e->body : nullptr;
            ev.body[side] = body ? body->rigidbody : nullptr;
            ev.velocity[side] = body ? body->preStepVelocity : Vec3(0);
        }
        return ev;
    }

    // Compares this step's pairs with the last step's; afterwards this step's are the current ones.
    void DiffPairs() {
        events.clear();
        // pairs and contacts were not touched by the scan, so the ranges in them still hold.
        if (contactsKept) {
            for (const Pair& p : pairs) events.push_back(MakeEvent(EventType::Stay, p));
            return;
        }
        // Walks both lists side by side, which needs both sorted by key. With {1,2}, {1,3} before
        // and {1,3}, {2,4} now, it gives Exit for {1,2}, Stay for {1,3} and Enter for {2,4}.
        std::size_t i = 0, j = 0;
        while (i < pairs.size() || j < nowPairs.size()) {
            if (j == nowPairs.size() || (i < pairs.size() && pairs[i].key < nowPairs[j].key)) {
                events.push_back(MakeEvent(EventType::Exit, pairs[i++]));
            } else if (i == pairs.size() || nowPairs[j].key < pairs[i].key) {
                events.push_back(MakeEvent(EventType::Enter, nowPairs[j++]));
            } else {
                // A collider has become a trigger or ceased to be one: the old kind of contact
                // ends and the new kind begins, so that each hook hears a matching Enter and Exit.
                if (pairs[i].trigger != nowPairs[j].trigger) {
                    events.push_back(MakeEvent(EventType::Exit, pairs[i]));
                    events.push_back(MakeEvent(EventType::Enter, nowPairs[j]));
                } else {
                    events.push_back(MakeEvent(EventType::Stay, nowPairs[j]));
                }
                ++i;
                ++j;
            }
        }
        // From here on the ranges in the Enter and Stay events refer to contacts, from which
        // Describe reads them.
        pairs.swap(nowPairs);
        contacts.swap(nowContacts);
    }

    void Deliver() {
        // While this is set, PurgePairs only notes the colliders that leave.
        delivering = true;
        // A guard object, so that the flag is reset and the noted pairs are dropped even if a hook
        // throws.
        struct Done {
            Impl& s;
            ~Done() { s.FinishDelivery(); }
        } done{*this};
        // One Collision is reused for each call to save allocations, so what a hook is given lasts
        // only until the next one is filled.
        Collision& col = scratch;
        for (const Event& ev : events) {
            // Each event is told twice, first to a's side about b and then to b's side about a.
            for (int side = 0; side < 2; ++side) {
                Collider& other = *ev.collider[1 - side];
                GameObject& otherObject = other.gameObject();
                // The collider's own object hears it and, if the body sits on another object, that
                // one too. When both are the same object it is told once.
                GameObject* receivers[2] = {&ev.collider[side]->gameObject(), nullptr};
                if (ev.body[side] && &ev.body[side]->gameObject() != receivers[0])
                    receivers[1] = &ev.body[side]->gameObject();
                // The details, with their copy of the contacts, are filled in only when a
                // component is there to hear them, and once per side.
                bool filled = false;
                for (GameObject* go : receivers) {
                    if (!go || !Usable(*go) || !Usable(otherObject)) continue;
                    // Copied before the calls, since a hook may add components and so change the
                    // list being walked.
                    targets.clear();
                    // The pair's own collider and body have no contact hooks (they are final and empty).
                    for (const auto& comp : go->components())
                        if (comp.get() != ev.collider[side] && comp.get() != ev.body[side])
                            targets.push_back(comp.get());
                    for (Component* comp : targets) {
                        // An earlier call may have destroyed or deactivated either side.
                        if (!Usable(*go) || !Usable(otherObject)) break;
                        if (!comp->isActiveAndEnabled()) continue;
                        if (!filled) {
                            Describe(col, ev, side);
                            filled = true;
                        }
                        Call(*comp, ev, other, col);
                    }
                }
            }
        }
    }

    // What one side of an event hears about the other.
    void Describe(Collision& col, const Event& ev, int side) const {
        Collider& other = *ev.collider[1 - side];
        col.collider = &other;
        // Taken from the event and not from the collider, so that it is the body of the time of
        // the contact.
        col.rigidbody = ev.body[1 - side];
        col.gameObject = &other.gameObject();
        // transform is the body's when there is one, while gameObject stays that of the collider
        // hit.
        col.transform = col.rigidbody ? &col.rigidbody->transform() : &other.transform();
        // The other's velocity as seen from this side. If this side moves at 3 along x towards a
        // resting wall, it hears -3 along x.
        col.relativeVelocity = ev.velocity[1 - side] - ev.velocity[side];
        col.contacts.assign(contacts.begin() + ev.first, contacts.begin() + ev.first + ev.count);
        // Stored normals point towards a. Turning them for b lets each side hear normals that
        // point towards itself.
        if (side == 1)
            for (ContactPoint& cp : col.contacts) cp.normal = -cp.normal;
    }

    static void Call(Component& comp, const Event& ev, Collider& other, const Collision& col) {
        // Trigger hooks get just the other collider, as no points are kept for such pairs.
        if (ev.trigger) {
            if (ev.type == EventType::Enter) comp.OnTriggerEnter(other);
            if (ev.type == EventType::Stay) comp.OnTriggerStay(other);
            if (ev.type == EventType::Exit) comp.OnTriggerExit(other);
        } else {
            if (ev.type == EventType::Enter) comp.OnCollisionEnter(col);
            if (ev.type == EventType::Stay) comp.OnCollisionStay(col);
            if (ev.type == EventType::Exit) comp.OnCollisionExit(col);
        }
    }

    // Pairs of colliders unregistered by hooks go once the events no longer point into them.
    void FinishDelivery() {
        // Reset before the loop; otherwise PurgePairs would add to the list it is called from and
        // drop nothing.
        delivering = false;
        for (const Collider* c : purgeAfterDelivery) PurgePairs(*c);
        purgeAfterDelivery.clear();
    }

    // The other side of each trigger pair of a collider that leaves (disabled, destroyed, or its
    // object deactivated) hears its Exit now, as if it had moved away; its own side hears nothing.
    void ExitTriggersOf(Collider& leaving) {
        if (world.tearingDown()) return;
        // Gathered before any hook runs, because a hook may unregister colliders and so change
        // pairs.
        std::vector<Collider*> others;
        for (const Pair& p : pairs)
            if (p.trigger && (p.a == &leaving || p.b == &leaving))
                others.push_back(p.a == &leaving ? p.b : p.a);
        if (others.empty()) return;
        // A hook below may make another collider leave; none tells one that is leaving already.
        leavingNow.push_back(&leaving);
        for (Collider* other : others) {
            // Without an entry, the other collider was unregistered by an earlier hook of this
            // loop.
            if (!other->entry_ || std::find(leavingNow.begin(), leavingNow.end(), other) != leavingNow.end())
                continue;
            GameObject* receivers[2] = {&other->gameObject(), nullptr};
            if (Rigidbody* rb = other->attachedRigidbody(); rb && &rb->gameObject() != receivers[0])
                receivers[1] = &rb->gameObject();
            for (GameObject* go : receivers) {
                if (!go || !Usable(*go)) continue;
                // A list of its own and not the shared targets, since this can run inside a hook
                // that Deliver is calling from that list.
                std::vector<Component*> hooks;
                for (const auto& comp : go->components()) hooks.push_back(comp.get());
                for (Component* comp : hooks) {
                    if (!Usable(*go) || !other->entry_) break;
                    if (comp->isActiveAndEnabled()) comp->OnTriggerExit(leaving);
                }
            }
        }
        // Nested calls remove what they added before they return, so the last element is the one
        // added here.
        leavingNow.pop_back();
    }

    void PurgePairs(const Collider& c) {
        if (delivering) {
            purgeAfterDelivery.push_back(&c);
            return;
        }
        // The pairs go without an event. Partners of triggers have been told by ExitTriggersOf;
        // for solid pairs no OnCollisionExit follows.
        std::erase_if(pairs, [&](const Pair& p) { return p.a == &c || p.b == &c; });
        // The manifolds may look unchanged while pairs no longer matches them, so the next step
        // has to scan.
        objectsChanged = true;
    }

    void RecordCast(const Vec3& from, const Vec3& to, const std::optional<RaycastHit>& hit) {
        // A hit takes two lines, so room for two is asked for in any case.
        if (castLines.size() + 2 > kMaxCastLines) return;
        // On a hit the line ends where the ray or the centre of the swept shape has got to, which
        // for a shape is not the point of contact. Callers have ruled out a length of zero, for
        // which normalize would give no direction.
        castLines.push_back({from, hit ? from + glm::normalize(to - from) * hit->distance : to,
                             hit ? kCastHitColor : kCastMissColor});
        if (hit) castLines.push_back({hit->point, hit->point + hit->normal * 0.25f, kNormalColor});
    }

    static RaycastHit MakeHit(const ColliderEntry& e, const btVector3& point, const btVector3& normal,
                              float distance) {
        RaycastHit h;
        h.point = ToVec(point);
        // A zero normal stays zero, since normalising it would give NaN.
        h.normal = glm::length(ToVec(normal)) > 0 ? glm::normalize(ToVec(normal)) : Vec3(0);
        h.distance = distance;
        h.collider = e.collider;
        h.rigidbody = e.body ? e.body->rigidbody : nullptr;
        // As in a Collision: the transform of the body if there is one, but the game object of the
        // collider itself.
        h.transform = h.rigidbody ? &h.rigidbody->transform() : &e.collider->transform();
        h.gameObject = &e.collider->gameObject();
        return h;
    }

    // Colliders that a probe shape overlaps where it stands.
    std::vector<ColliderEntry*> Overlapping(btCollisionShape& shape, const btTransform& pose, LayerMask mask,
                                            QueryTriggers triggers) {
        // Overlapping does not sync by itself; its callers have done so. The probe is not added to
        // the world, so it is tested without leaving pairs or manifolds of its own behind.
        struct Callback : btCollisionWorld::ContactResultCallback {
            const btCollisionObject* probe = nullptr;
            LayerMask mask;
            QueryTriggers triggers = QueryTriggers::Ignore;
            std::vector<ColliderEntry*> found;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                return AcceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                                    triggers);
            }
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                     const btCollisionObjectWrapper* w1, int, int index1) override {
                // Bullet reports points that are merely near as well, with a positive distance.
                // Those are no overlap.
                if (cp.getDistance() > 0) return 0;
                // Bullet may list the probe on either side, so the other side and its child index
                // are picked by comparing objects.
                const bool probeFirst = w0->getCollisionObject() == probe;
                ColliderEntry* e = EntryFor(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject(),
                                            probeFirst ? index1 : index0);
                if (Accept(e, mask, triggers)) found.push_back(e);
                return 0;
            }
        } cb;
        btCollisionObject probe;
        probe.setCollisionShape(&shape);
        probe.setWorldTransform(pose);
        cb.probe = &probe;
        cb.mask = mask;
        cb.triggers = triggers;
        dynamics.contactTest(&probe, cb);
        // One collider can report several points, and unique removes only neighbours. The order by
        // serial is also what SweepCallback::Ignored needs for its binary search.
        std::sort(cb.found.begin(), cb.found.end(),
                  [](const ColliderEntry* x, const ColliderEntry* y) { return x->serial < y->serial; });
        cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
        return cb.found;
    }

    // The nearest collider a swept shape meets, skipping the colliders it starts in and, for a
    // body's own sweep, the body itself.
    struct SweepCallback : btCollisionWorld::ConvexResultCallback {
        LayerMask mask;
        QueryTriggers triggers = QueryTriggers::Ignore;
        // Has to be set before the sweep and sorted by serial, as Overlapping returns it.
        const std::vector<ColliderEntry*>* ignore = nullptr;
        const btCollisionObject* self = nullptr;
        ColliderEntry* best = nullptr;
        btVector3 point, normal;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (o == self || !AcceptObject(o, mask, triggers)) return false;
            // A collider of its own that the shape starts in cannot be hit, and sweeping from
            // inside it is the dearest case of all (a penetration solve at every step).
            return o->getUserIndex() != static_cast<int>(ObjectKind::Collider) ||
                   !Ignored(static_cast<const ColliderEntry*>(o->getUserPointer()));
        }
        bool Ignored(const ColliderEntry* e) const {
            return std::binary_search(
                ignore->begin(), ignore->end(), e,
                [](const ColliderEntry* x, const ColliderEntry* y) { return x->serial < y->serial; });
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            // For a compound Bullet passes the number of the child in m_triangleIndex; without
            // shape information -1 lets EntryFor fall back to the only child.
            const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            ColliderEntry* e = EntryFor(r.m_hitCollisionObject, index);
            // Returning the fraction unchanged rejects the hit and lets the sweep go on to what
            // lies behind it.
            if (!Accept(e, mask, triggers) || Ignored(e)) return m_closestHitFraction;
            if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
            // Lowering the fraction lets Bullet skip whatever lies beyond this hit.
            m_closestHitFraction = r.m_hitFraction;
            best = e;
            // In spite of the name, Bullet gives this point in world space; only the normal may
            // still need turning by the object's rotation.
            point = r.m_hitPointLocal;
            normal = normalInWorldSpace
                         ? r.m_hitNormalLocal
                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            return r.m_hitFraction;
        }
    };

    std::optional<RaycastHit> Sweep(btConvexShape& shape, const Vec3& origin, const Quat& orientation,
                                    const Vec3& direction, float maxDistance, LayerMask mask,
                                    QueryTriggers triggers) {
        Sync();
        const float len = glm::length(direction);
        // An infinite distance becomes kMaxQueryDistance, since Bullet needs a finite end point.
        const float dist = std::min(maxDistance, kMaxQueryDistance);
        // Written with a negation so that NaN is turned away along with zero and negative values.
        if (!(len > 0) || !(dist > 0)) return std::nullopt;
        const Vec3 dir = direction / len;
        const btTransform from(ToBt(orientation), ToBt(origin));
        const btTransform to(ToBt(orientation), ToBt(origin + dir * dist));
        SweepCallback cb;
        // Colliders that the shape overlaps at its start are not hit.
        const std::vector<ColliderEntry*> ignore = Overlapping(shape, from, mask, triggers);
        cb.mask = mask;
        cb.triggers = triggers;
        cb.ignore = &ignore;
        dynamics.convexSweepTest(&shape, from, to, cb);
        std::optional<RaycastHit> hit;
        // The fraction is a share of the capped distance: 0.25 of 40 m is a hit after 10 m of
        // travel.
        if (cb.best) hit = MakeHit(*cb.best, cb.point, cb.normal, cb.m_closestHitFraction * dist);
        RecordCast(origin, origin + dir * dist, hit);
        return hit;
    }

    std::vector<RaycastHit> Ray(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                                QueryTriggers triggers, bool all) {
        // Serves both Raycast and RaycastAll. The direction may have any length other than zero;
        // distances are in world units and not multiples of it.
        Sync();
        const float len = glm::length(direction);
        const float dist = std::min(maxDistance, kMaxQueryDistance);
        if (!(len > 0) || !(dist > 0)) return {};
        const Vec3 dir = direction / len;
        const btVector3 from = ToBt(origin), to = ToBt(origin + dir * dist);
        struct Callback : btCollisionWorld::RayResultCallback {
            LayerMask mask;
            QueryTriggers triggers = QueryTriggers::Ignore;
            // False keeps the nearest hit alone, true the nearest hit of each collider.
            bool all = false;
            struct Found {
                ColliderEntry* entry;
                btScalar fraction;
                btVector3 normal;
            };
            std::vector<Found> hits;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                return AcceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                                    triggers);
            }
            btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
                const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
                ColliderEntry* e = EntryFor(r.m_collisionObject, index);
                // Bullet's convex ray test never reports a shape that contains the ray's origin.
                if (!Accept(e, mask, triggers)) return m_closestHitFraction;
                const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                                       : r.m_collisionObject->getWorldTransform().getBasis() *
                                                             r.m_hitNormalLocal;
                if (all) {
                    // A mesh can be crossed in several triangles, of which only the nearest counts
                    // for its collider.
                    auto it =
                        std::find_if(hits.begin(), hits.end(), [&](const Found& f) { return f.entry == e; });
                    if (it == hits.end()) {
                        hits.push_back({e, r.m_hitFraction, n});
                    } else if (r.m_hitFraction < it->fraction) {
                        *it = {e, r.m_hitFraction, n};
                    }
                    // The fraction stays at its starting value, so Bullet does not shorten the ray
                    // and goes on to the objects behind.
                    return m_closestHitFraction;
                }
                if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
                m_closestHitFraction = r.m_hitFraction;
                m_collisionObject = r.m_collisionObject;
                // Replaces the earlier hit, so there is at most one in this mode.
                hits.assign(1, {e, r.m_hitFraction, n});
                return r.m_hitFraction;
            }
        } cb;
        cb.mask = mask;
        cb.triggers = triggers;
        cb.all = all;
        // Back faces of triangle meshes are not hit, as a ray leaving a mesh from inside is no hit.
        cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
        dynamics.rayTest(from, to, cb);
        // Bullet reports hits in no useful order. They are sorted nearest first, and at equal
        // distance the collider registered first comes first.
        std::sort(cb.hits.begin(), cb.hits.end(), [](const auto& x, const auto& y) {
            return x.fraction != y.fraction ? x.fraction < y.fraction : x.entry->serial < y.entry->serial;
        });
        std::vector<RaycastHit> out;
        for (const auto& f : cb.hits)
            out.push_back(MakeHit(*f.entry, from.lerp(to, f.fraction), f.normal, f.fraction * dist));
        // However many hits there are, only the nearest is drawn.
        RecordCast(origin, origin + dir * dist,
                   out.empty() ? std::nullopt : std::optional<RaycastHit>(out.front()));
        return out;
    }

    World& world;
    std::vector<const Collider*> leavingNow;  // colliders whose trigger partners are being told
    // The dynamics world points at the four members declared here before it. Members are destroyed
    // in reverse order, so these outlive it and must stay above it.
    btSoftBodyRigidBodyCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btSoftRigidDynamicsWorld dynamics;
    Filter filter{*this};
    std::vector<SoftBodyClient*> softClients;  // in the order they came
    bool telling = false;                      // softClients are being called

    void PrepareSoftBodies() {
        // Counts by index, since a client may add another one during the call and make the vector
        // move. One that leaves has its slot set to null by RemoveClient, and the empty slots are
        // removed after the loop.
        telling = true;
        for (std::size_t i = 0; i < softClients.size(); ++i)
            if (softClients[i]) softClients[i]->BeforeBulletReads();
        telling = false;
        std::erase(softClients, nullptr);
    }
    Vec3 gravity{0, -9.81f, 0};
    // Bit b of entry a says whether the layers meet. IgnoreLayerCollision keeps the table
    // symmetric.
    std::array<std::uint32_t, 32> layerMasks{};
    // Held by pointer because the components and Bullet's user pointers keep the addresses of
    // entries, which must not move when the vector grows. Appending keeps the order, as serials
    // only rise.
    std::vector<std::unique_ptr<ColliderEntry>> colliders;  // by serial
    std::vector<std::unique_ptr<BodyEntry>> bodies;         // by serial
    // Shapes that are no longer current but to which a Bullet object may still point until the
    // next Sync has finished.
    std::vector<BuiltShape> retired;
    // Shared by colliders and bodies. A component registered again gets a new, higher serial.
    std::uint64_t nextSerial = 1;
    // Set when a body is registered or leaves; the next Sync then looks up the body of each
    // collider again.
    bool bodiesChanged = false;
    // Set by whatever adds, removes, rebuilds or refilters Bullet objects, or drops pairs.
    bool objectsChanged = true;
    bool asleepAtScan = false;  // no manifold had an awake body at the last scan
    std::vector<const btPersistentManifold*> scannedManifolds;
    bool contactsKept = false;           // this step's pairs are the last step's, left where they are
    std::vector<Pair> pairs;             // as of the last step, by key
    std::vector<ContactPoint> contacts;  // their contact points
    // Scratch of each step, kept for their capacity.
    std::vector<RawPair> raw;
    std::vector<ContactPoint> rawContacts;
    std::vector<Pair> nowPairs;
    std::vector<ContactPoint> nowContacts;
    std::vector<Event> events;
    std::vector<Component*> targets;
    Collision scratch;
    bool delivering = false;
    std::vector<const Collider*> purgeAfterDelivery;
    std::vector<DebugLine> castLines;
};

// --- PhysicsWorld ---------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) {
    // Picks up what was active in the scene before this world was made; inactive components are
    // left out.
    for (Rigidbody* rb : world.FindObjectsOfType<Rigidbody>())
        if (rb->isActiveAndEnabled()) Register(*rb);
    for (Collider* c : world.FindObjectsOfType<Collider>())
        if (c->isActiveAndEnabled()) Register(*c);
}

// Defined here because unique_ptr needs the complete Impl to destroy it.
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::SetGravity(const Vec3& g) {
    impl_->gravity = g;
    impl_->dynamics.setGravity(ToBt(g));
    impl_->dynamics.getWorldInfo().m_gravity = ToBt(g);
    // The bodies have opted out of the world's gravity, so each gets the new value by itself. This
    // also wakes the dynamic ones, which may no longer be at rest under it.
    for (auto& b : impl_->bodies)
        if (b->body) impl_->ApplyProperties(*b, true);
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    CheckLayer(layerA);
    CheckLayer(layerB);
    // Called for both directions, because LayersCollide reads just one row. Ignoring layers 2 and
    // 5 clears bit 5 in row 2 and bit 2 in row 5.
    auto set = [&](int a, int b) {
        auto& m = impl_->layerMasks[static_cast<std::size_t>(a)];
        m = ignore ? m & ~(1u << b) : m | (1u << b);
    };
    set(layerA, layerB);
    set(layerB, layerA);
    // Pairs that exist already were let through by the old table.
    auto& objects = impl_->dynamics.getCollisionObjectArray();
    // Refreshing a proxy drops its pairs and asks the filter again.
    for (int i = 0; i < objects.size(); ++i) impl_->dynamics.refreshBroadphaseProxy(objects[i]);
    impl_->objectsChanged = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    CheckLayer(layerA);
    CheckLayer(layerB);
    // Throws for a layer out of range, as IgnoreLayerCollision does, where LayersCollide would
    // wrap it round.
    return !impl_->LayersCollide(layerA, layerB);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                LayerMask mask, QueryTriggers triggers) {
    auto hits = impl_->Ray(origin, direction, maxDistance, mask, triggers, false);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 LayerMask mask, QueryTriggers triggers) {
    // One hit per collider, nearest first.
    return impl_->Ray(origin, direction, maxDistance, mask, triggers, true);
}

std::optional<RaycastHit> PhysicsWorld::Linecast(const Vec3& start, const Vec3& end, LayerMask mask,
                                                 QueryTriggers triggers) {
    // Ray normalises the direction, so the full difference can be passed. If start and end are the
    // same point the length is zero and there is no hit.
    return Raycast(start, end - start, glm::length(end - start), mask, triggers);
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                                   float maxDistance, LayerMask mask,
                                                   QueryTriggers triggers) {
    // A radius of zero or less becomes a tiny ball. The reported distance is the way its centre
    // has gone.
    btSphereShape sphere(std::max(radius, 1e-4f));
    return impl_->Sweep(sphere, origin, Quat(1, 0, 0, 0), direction, maxDistance, mask, triggers);
}

std::optional<RaycastHit> PhysicsWorld::BoxCast(const Vec3& center, const Vec3& halfExtents,
                                                const Vec3& direction, const Quat& orientation,
                                                float maxDistance, LayerMask mask, QueryTriggers triggers) {
    // Negative half extents count as positive, and a flat box gets a little thickness so that
    // Bullet has a proper shape to sweep.
    const btVector3 h = ToBt(glm::max(glm::abs(halfExtents), Vec3(1e-4f)));
    btBoxShape box(h);
    // The margin is chosen from the thinnest side, so that it suits flat boxes as well.
    box.setMargin(ShapeMargin(std::min({h.x(), h.y(), h.z()})));
    return impl_->Sweep(box, center, orientation, direction, maxDistance, mask, triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                                   QueryTriggers triggers) {
    // Overlapping reads Bullet's state as it stands, so changes to the scene have to be brought
    // over first.
    impl_->Sync();
    btSphereShape sphere(std::max(radius, 1e-4f));
    std::vector<Collider*> out;
    for (ColliderEntry* e :
         impl_->Overlapping(sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)), mask, triggers))
        out.push_back(e->collider);
    return out;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                                const Quat& orientation, LayerMask mask,
                                                QueryTriggers triggers) {
    impl_->Sync();
    const btVector3 h = ToBt(glm::max(glm::abs(halfExtents), Vec3(1e-4f)));
    btBoxShape box(h);
    box.setMargin(ShapeMargin(std::min({h.x(), h.y(), h.z()})));
    std::vector<Collider*> out;
    for (ColliderEntry* e :
         impl_->Overlapping(box, btTransform(ToBt(orientation), ToBt(center)), mask, triggers))
        out.push_back(e->collider);
    return out;
}

void PhysicsWorld::SyncTransforms() {
    // Brings the scene's changes into Bullet without a step. Queries and FixedStep do this
    // themselves.
    impl_->Sync();
}

std::vector<DebugLine> PhysicsWorld::DebugLines() {
    impl_->Sync();
    std::vector<DebugLine> lines;
    // Soft bodies are drawn too, so their clients get the same call as before a step.
    impl_->PrepareSoftBodies();
    LineCollector collector(lines);
    impl_->dynamics.setDebugDrawer(&collector);
    impl_->dynamics.debugDrawWorld();
    // The collector lives only in this function, so Bullet must not keep the pointer to it.
    impl_->dynamics.setDebugDrawer(nullptr);
    lines.insert(lines.end(), impl_->castLines.begin(), impl_->castLines.end());
    return lines;
}

void PhysicsWorld::BeginFrame(World&) {
    // Cast lines gather from one call of this to the next, and DebugLines shows those gathered so
    // far.
    impl_->castLines.clear();
}

void PhysicsWorld::FixedStep(World&, float dt) {
    Impl& s = *impl_;
    // Bodies have to exist before queued forces can be applied, and Sync is what creates them.
    s.Sync();
    s.ApplyPending(dt);
    // After the queued velocity changes, so that the sweep uses the speed with which the body is
    // about to move.
    s.SweepCompoundBodies(dt);
    s.PrepareSoftBodies();
    // With 0 as the number of substeps Bullet takes one step of exactly dt instead of dividing
    // time into its own fixed steps.
    s.dynamics.stepSimulation(dt, 0);
    // Before the hooks, so that they see the scene as it is after the step.
    s.WriteBack();
    s.ScanContacts();
    s.DiffPairs();
    s.Deliver();
}

void PhysicsWorld::OnComponentRemoved(Component& component) {
    // Any other kind of component fails both casts and is ignored.
    if (auto* c = dynamic_cast<Collider*>(&component)) Unregister(*c);
    if (auto* rb = dynamic_cast<Rigidbody*>(&component)) Unregister(*rb);
}

void PhysicsWorld::Register(Collider& collider) {
    // A second call for the same collider does nothing. The entry is all that is made here; its
    // shape and place in Bullet follow at the next Sync.
    if (collider.entry_) return;
    auto e = std::make_unique<ColliderEntry>();
    e->collider = &collider;
    e->serial = impl_->nextSerial++;
    collider.entry_ = e.get();
    impl_->colliders.push_back(std::move(e));
}

void PhysicsWorld::Unregister(Collider& collider) {
    ColliderEntry* e = collider.entry_;
    if (!e) return;
    Impl& s = *impl_;
    // The order matters: partners of triggers are found through the pairs, so they are told before
    // PurgePairs drops them, and the entry is still valid while the hooks run.
    s.ExitTriggersOf(collider);
    s.PurgePairs(collider);
    s.RemoveOwnObject(*e);
    if (e->body) {
        // Leaves the list of what belongs to the body. The list of children in its compound is
        // handled separately below, as a trigger is in the first but not in the second.
        std::erase(e->body->colliders, e);
        e->body->dirty = true;
    }
    if (e->compoundOwner) {
        // The compound keeps pointing at the shape until the body is rebuilt at the next sync.
        std::erase(e->compoundOwner->children, e);
        e->compoundOwner->dirty = true;
        s.retired.push_back(std::move(e->shape));
    }
    // Cleared before the entry is freed in the next line, so the collider does not point at a dead
    // entry and can be registered again.
    collider.entry_ = nullptr;
    std::erase_if(s.colliders, [e](const auto& p) { return p.get() == e; });
}

void PhysicsWorld::Register(Rigidbody& body) {
    if (body.entry_) return;
    auto e = std::make_unique<BodyEntry>();
    e->rigidbody = &body;
    e->serial = impl_->nextSerial++;
    body.entry_ = e.get();
    impl_->bodies.push_back(std::move(e));
    // Colliders on this object or below it may now belong to this body, and the next Sync checks
    // that.
    impl_->bodiesChanged = true;
}

void PhysicsWorld::Unregister(Rigidbody& body) {
    BodyEntry* e = body.entry_;
    if (!e) return;
    Impl& s = *impl_;
    if (e->body) {
        // Saved in the component, so that a body registered again goes on with the speed it had.
        body.velocity_ = ToVec(e->body->getLinearVelocity());
        body.angularVelocity_ = ToVec(e->body->getAngularVelocity());
    }
    s.RemoveBody(*e);
    // Their compound is gone, so they look for a body again at the next Sync. They join one
    // further up or become static colliders.
    for (ColliderEntry* c : e->colliders) {
        c->body = nullptr;
        c->needsResolve = true;
        c->placementDirty = true;
    }
    body.entry_ = nullptr;
    std::erase_if(s.bodies, [e](const auto& p) { return p.get() == e; });
    s.bodiesChanged = true;
}

// --- soft bodies ------------------------------------------------------------------------------

btSoftRigidDynamicsWorld& SoftBodyAccess::Dynamics(PhysicsWorld& physics) {
    return physics.impl_->dynamics;
}

// Null for a body that is not registered or has not been synced yet. Rebuild replaces the Bullet
// body, so the pointer should be asked for again after a Sync and not kept.
btRigidBody* SoftBodyAccess::BodyOf(const Rigidbody& body) {
    return body.entry_ ? body.entry_->body.get() : nullptr;
}

// Only the address is kept, so a client has to remove itself before it is destroyed, unless
// PhysicsGone has been called on it.
void SoftBodyAccess::AddClient(PhysicsWorld& physics, SoftBodyClient& client) {
    physics.impl_->softClients.push_back(&client);
}

void SoftBodyAccess::RemoveClient(PhysicsWorld& physics, SoftBodyClient& client) {
    auto& clients = physics.impl_->softClients;
    auto it = std::find(clients.begin(), clients.end(), &client);
    // Also the case after the physics has emptied the list on its way out.
    if (it == clients.end()) return;
    // Leaving while the clients are being called: the slot is dropped after the round.
    if (physics.impl_->telling) {
        *it = nullptr;
    } else {
        clients.erase(it);
    }
}

}  // namespace ew
