#pragma once
// The door through which engine modules put soft bodies (ropes) into a PhysicsWorld's Bullet world;
// not for game code. A client is called back after the world has synced its rigid bodies and
// before Bullet reads the soft bodies (each step, and before debug lines are drawn): the moment to
// point anchors at rigid bodies again, since a body's Bullet object is rebuilt when its kind,
// mass or colliders change, and is gone while its Rigidbody is disabled. When the PhysicsWorld
// goes first, each client hears PhysicsGone and must drop its soft bodies then.
class btSoftRigidDynamicsWorld;
class btRigidBody;

namespace ew {

class PhysicsWorld;
class Rigidbody;

class SoftBodyClient {
public:
    virtual void BeforeBulletReads() = 0;
    virtual void PhysicsGone() = 0;

protected:
    SoftBodyClient() = default;
    SoftBodyClient(const SoftBodyClient&) = default;
    SoftBodyClient& operator=(const SoftBodyClient&) = default;
    ~SoftBodyClient() = default;
};

struct SoftBodyAccess {
    static btSoftRigidDynamicsWorld& Dynamics(PhysicsWorld& physics);
    // The body's Bullet object as of the last sync; nullptr while it has none.
    static btRigidBody* BodyOf(const Rigidbody& body);
    // Clients are called in the order they were added; one may remove itself (or another) while
    // being called.
    static void AddClient(PhysicsWorld& physics, SoftBodyClient& client);
    static void RemoveClient(PhysicsWorld& physics, SoftBodyClient& client);
};

}  // namespace ew
