/*
 * Builds touching, overlapping or falling objects, steps the world and checks which contact hooks
 * ran, on which side, in what order and how often. ContactLog components turn hook calls into
 * strings such as "CollisionEnter Floor", while small local components act from inside a hook to
 * disturb a delivery under way. Two rules recur: the side registered first is told first, and a
 * destroyed object gets no further calls. Leaving differs by kind: a trigger's partner hears an
 * Exit as soon as the other side goes, but disabling a collider in a solid contact ends it without
 * one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace ew {
namespace {

using ContactTest = PhysicsFixture;

// The events without repeated Stays: "CollisionEnter Floor", "CollisionStay Floor", ...
std::vector<std::string> Compact(const std::vector<std::string>& events) {
    std::vector<std::string> out;
    // Each event is compared with the last one kept, so repeats are dropped only when they are
    // adjacent. Enter, Stay, Stay, Exit, Enter becomes Enter, Stay, Exit, Enter, and a second
    // Enter therefore still fails a comparison.
    for (const auto& e : events)
        if (out.empty() || out.back() != e) out.push_back(e);
    return out;
}

TEST_F(ContactTest, EnterStayExitReachBothObjectsInPairOrder) {
    std::vector<std::string> shared;
    // The floor is created before the ball on purpose: the order of registration decides which
    // side of a pair is told first, and the checks on the shared list rely on it.
    GameObject& floor = Floor();
    floor.tag = "Floor";
    floor.AddComponent<ContactLog>().shared = &shared;
    GameObject& ball = Sphere("Ball", {0, 0.8f, 0});
    ball.SetLayer(8);
    Rigidbody& rb = Body(ball);
    ContactLog& ballLog = ball.AddComponent<ContactLog>();
    ballLog.shared = &shared;
    Step(30);

    EXPECT_EQ(Compact(ballLog.events),
              (std::vector<std::string>{"CollisionEnter Floor", "CollisionStay Floor"}));
    EXPECT_EQ(Compact(floor.GetComponent<ContactLog>()->events),
              (std::vector<std::string>{"CollisionEnter Ball", "CollisionStay Ball"}));
    EXPECT_EQ(ballLog.Count("CollisionEnter"), 1);
    // Both sides hear the same number of events, so no step reports the contact to one side alone.
    EXPECT_EQ(ballLog.events.size(), floor.GetComponent<ContactLog>()->events.size());
    // The floor was registered first: its side of each pair comes first.
    ASSERT_GE(shared.size(), 2u);
    EXPECT_EQ(shared[0], "Floor:CollisionEnter Ball");
    EXPECT_EQ(shared[1], "Ball:CollisionEnter Floor");

    // Each side's Collision describes the other object. The static floor has no Rigidbody, so the
    // ball sees null there, while the floor sees the ball's body.
    const Collision& seenByBall = ballLog.lastCollision;
    EXPECT_EQ(seenByBall.gameObject, &floor);
    EXPECT_EQ(seenByBall.gameObject->tag, "Floor");
    EXPECT_EQ(seenByBall.rigidbody, nullptr);
    EXPECT_EQ(seenByBall.collider, floor.GetComponent<BoxCollider>());
    ASSERT_FALSE(seenByBall.contacts.empty());
    EXPECT_GT(seenByBall.contacts[0].normal.y, 0.99f) << "from the floor towards the ball";
    EXPECT_NEAR(seenByBall.contacts[0].point.y, 0.0f, 0.02f);
    const Collision& seenByFloor = floor.GetComponent<ContactLog>()->lastCollision;
    EXPECT_EQ(seenByFloor.rigidbody, &rb);
    EXPECT_EQ(seenByFloor.gameObject->layer(), 8);
    ASSERT_FALSE(seenByFloor.contacts.empty());
    // The same contact has its normal flipped for the floor: it points towards whoever receives
    // the event.
    EXPECT_LT(seenByFloor.contacts[0].normal.y, -0.99f);

    // The log is emptied and the ball lifted well clear of the floor, so a single Exit is the
    // whole of what may follow. Another Stay, or a second Exit in the later steps, would fail the
    // exact comparison.
    ballLog.events.clear();
    rb.useGravity = false;
    ball.transform().SetPosition({0, 5, 0});
    Step(3);
    EXPECT_EQ(ballLog.events, (std::vector<std::string>{"CollisionExit Floor"}));
    EXPECT_EQ(floor.GetComponent<ContactLog>()->events.back(), "CollisionExit Ball");
}

TEST_F(ContactTest, EnterCarriesTheImpactVelocity) {
    Floor();
    GameObject& ball = Sphere("Ball", {0, 2.5f, 0});
    Body(ball);
    ContactLog& log = ball.AddComponent<ContactLog>();
    // The ball's lower side is 2 above the floor and takes about 38 steps to land. The rest of the
    // 60 produce Stays, which is why the impact is read from enterCollision and not from
    // lastCollision.
    Step(60);
    ASSERT_GE(log.events.size(), 1u);
    ASSERT_EQ(log.events[0], "CollisionEnter Floor");
    // About sqrt(2 g h) for a 2 m fall; the floor is at rest, so relative to the ball it rises.
    EXPECT_NEAR(log.enterCollision.relativeVelocity.y, std::sqrt(2 * 9.81f * 2), 0.3f);
    EXPECT_NEAR(log.enterCollision.relativeVelocity.x, 0, 1e-4);
}

// Two colliders without a Rigidbody are both static and do not meet, unless the volume has
// meetsStatic set. The cases give the target a kinematic body, give neither side anything, or set
// the flag.
struct GrowCase {
    const char* name;
    bool sphereHasBody;
    bool meetsStatic;  // the growing volume's flag
    int expectedEnters;
};

class GrowingTriggerTest : public PhysicsFixture, public ::testing::WithParamInterface<GrowCase> {};

// Grows its box collider along x each frame, like a spreading fire volume.
class Grow : public Component {
public:
    // The collider's size is changed directly, without a call to announce it, so the test also
    // needs the world to pick up the new size at each step.
    void Update() override { gameObject().GetComponent<BoxCollider>()->size.x += 0.2f; }
};

TEST_P(GrowingTriggerTest, GrowingBoxEntersOnceThenStays) {
    GameObject& fire = Box("Fire", {0, 0, 0});
    fire.GetComponent<BoxCollider>()->isTrigger = true;
    fire.GetComponent<BoxCollider>()->meetsStatic = GetParam().meetsStatic;
    fire.AddComponent<Grow>();
    ContactLog& fireLog = fire.AddComponent<ContactLog>();
    GameObject& target = Sphere("Target", {3, 0, 0});
    if (GetParam().sphereHasBody) Body(target, 1, true);
    ContactLog& targetLog = target.AddComponent<ContactLog>();
    // After 10 growths the box is 3 wide and reaches x = 1.5, a full unit short of the sphere's
    // near side at 2.5.
    Step(10);
    EXPECT_TRUE(fireLog.events.empty()) << "not reached yet";
    // By step 50 the box is 11 wide and holds the whole sphere. That must still count as touching,
    // so no Exit may appear.
    Step(40);
    EXPECT_EQ(fireLog.Count("TriggerEnter"), GetParam().expectedEnters);
    EXPECT_EQ(targetLog.Count("TriggerEnter"), GetParam().expectedEnters);
    EXPECT_EQ(fireLog.Count("TriggerExit"), 0);
    // A pair that never meets leaves the logs empty, and the checks below need events.
    if (GetParam().expectedEnters == 0) return;
    EXPECT_EQ(Compact(fireLog.events),
              (std::vector<std::string>{"TriggerEnter Target", "TriggerStay Target"}));
    EXPECT_EQ(Compact(targetLog.events), (std::vector<std::string>{"TriggerEnter Fire", "TriggerStay Fire"}));
    EXPECT_EQ(targetLog.lastTrigger, fire.GetComponent<BoxCollider>());
    // Enters when the half width reaches 2.5: width 5 after 20 growths; stays every step after.
    EXPECT_NEAR(static_cast<double>(fireLog.events.size()), 50 - 20, 2);
    // Triggers never push.
    EXPECT_EQ(target.transform().position(), Vec3(3, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(Triggers, GrowingTriggerTest,
                         ::testing::Values(GrowCase{"KinematicTarget", true, false, 1},
                                           GrowCase{"TwoStaticCollidersNeverMeet", false, false, 0},
                                           GrowCase{"StaticTargetMeetsAFlaggedVolume", false, true, 1}),
                         CaseName);

// Neighbours are 1 apart and 1.2 wide, so they overlap by 0.2, while the flagged volume, ending at
// 0.6, does not reach the plain one, starting at 1.4. The solid and the plain volume do overlap
// but neither has the flag.
TEST_F(ContactTest, AFlaggedVolumeMeetsStaticSolidsAndVolumesButTwoPlainStaticsStayApart) {
    // Three static blocks in a row, overlapping: a flagged volume, a plain solid, a plain volume.
    // The flagged volume's object also has a solid box of its own, which it does not meet.
    GameObject& flagged = Box("Flagged", {0, 0, 0}, {1.2f, 1, 1});
    flagged.GetComponent<BoxCollider>()->isTrigger = true;
    flagged.GetComponent<BoxCollider>()->meetsStatic = true;
    // This second box is solid and lies inside the first. From here on the object has two
    // BoxColliders, so the flags are set on the first one before it is added.
    flagged.AddComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    ContactLog& flaggedLog = flagged.AddComponent<ContactLog>();
    ContactLog& solidLog = Box("Solid", {1, 0, 0}, {1.2f, 1, 1}).AddComponent<ContactLog>();
    GameObject& plain = Box("Plain", {2, 0, 0}, {1.2f, 1, 1});
    plain.GetComponent<BoxCollider>()->isTrigger = true;
    ContactLog& plainLog = plain.AddComponent<ContactLog>();
    GameObject& far = Box("FarVolume", {-1, 0, 0}, {1.2f, 1, 1});
    far.GetComponent<BoxCollider>()->isTrigger = true;
    ContactLog& farLog = far.AddComponent<ContactLog>();
    Step(3);
    ASSERT_GE(flaggedLog.events.size(), 2u);
    // The two partners are the solid and the far volume. A third Enter would mean the volume had
    // met the solid box on its own object.
    EXPECT_EQ(flaggedLog.Count("TriggerEnter"), 2);
    // In the order the partners were registered.
    EXPECT_EQ(flaggedLog.events[0], "TriggerEnter Solid");
    EXPECT_EQ(flaggedLog.events[1], "TriggerEnter FarVolume");
    EXPECT_EQ(Compact(solidLog.events),
              (std::vector<std::string>{"TriggerEnter Flagged", "TriggerStay Flagged"}));
    EXPECT_EQ(Compact(farLog.events),
              (std::vector<std::string>{"TriggerEnter Flagged", "TriggerStay Flagged"}));
    EXPECT_TRUE(plainLog.events.empty()) << "a plain static volume and a static solid never meet";
}

// One case for each way out. The leave function also tells the test whether the leaving object
// still exists afterwards, by comparison with DestroyNow.
struct LeaveCase {
    const char* name;
    bool volumeLeaves;  // else the solid inside it leaves
    void (*leave)(World&, GameObject&);
};

void DisableCollider(World&, GameObject& go) {
    go.GetComponent<BoxCollider>()->SetEnabled(false);
}
void Deactivate(World&, GameObject& go) {
    go.SetActive(false);
}
// Called between steps, so the object and its components are gone when this returns, and
// references to them must not be used.
void DestroyNow(World& world, GameObject& go) {
    world.Destroy(go);
}

class TriggerLeaveTest : public PhysicsFixture, public ::testing::WithParamInterface<LeaveCase> {};

// The volume and the block overlap and neither has a body, so they meet through meetsStatic. Once
// the Enter is confirmed the logs are emptied, and one of the two is taken away.
TEST_P(TriggerLeaveTest, TheOtherSideHearsOneExitAndTheLeavingSideNothing) {
    GameObject& volume = Box("Volume", {0, 0, 0}, {2, 2, 2});
    volume.GetComponent<BoxCollider>()->isTrigger = true;
    volume.GetComponent<BoxCollider>()->meetsStatic = true;
    ContactLog& volumeLog = volume.AddComponent<ContactLog>();
    GameObject& block = Box("Block", {0.5f, 0, 0});
    ContactLog& blockLog = block.AddComponent<ContactLog>();
    Step(2);
    ASSERT_EQ(volumeLog.Count("TriggerEnter"), 1);
    volumeLog.events.clear();
    blockLog.events.clear();
    GameObject& leaving = GetParam().volumeLeaves ? volume : block;
    ContactLog& stays = GetParam().volumeLeaves ? blockLog : volumeLog;
    ContactLog& goes = GetParam().volumeLeaves ? volumeLog : blockLog;
    // The name is copied into the expected text before the object leaves, because a destroyed
    // object can no longer be asked for it.
    const std::vector<std::string> exit{"TriggerExit " + leaving.name};
    const bool destroyed = GetParam().leave == DestroyNow;
    GetParam().leave(*world, leaving);
    // The Exit arrives inside the leave call, with no step in between. The steps that follow must
    // not tell it a second time.
    EXPECT_EQ(stays.events, exit) << "at once";
    Step(3);
    EXPECT_EQ(stays.events, exit);
    // After DestroyNow the leaving side's log has gone with its object, so it is read only in the
    // other cases.
    if (!destroyed) {
        EXPECT_TRUE(goes.events.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Triggers, TriggerLeaveTest,
                         ::testing::Values(LeaveCase{"VolumeDisabled", true, DisableCollider},
                                           LeaveCase{"VolumeDeactivated", true, Deactivate},
                                           LeaveCase{"VolumeDestroyed", true, DestroyNow},
                                           LeaveCase{"SolidDisabled", false, DisableCollider},
                                           LeaveCase{"SolidDestroyed", false, DestroyNow}),
                         CaseName);

// A static volume that meets static blocks, on the fixture's world.
GameObject& StaticVolume(World& world, const Vec3& size) {
    GameObject& volume = world.CreateGameObject("Volume");
    BoxCollider& box = volume.AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = true;
    box.meetsStatic = true;
    return volume;
}

// Deactivating the volume makes it tell A and then B. A's hook switches B off in the middle of
// that, so B starts leaving its own pairs while the volume is still working through its list. B
// must drop out of the remaining notices, and its leaving must not be reported back to a volume
// that is itself on the way out.
TEST_F(ContactTest, AnExitHookThatDeactivatesAnotherPartnerKeepsTheLeavingVolumeOutOfItsNotices) {
    GameObject& volume = StaticVolume(*world, {3, 2, 2});
    ContactLog& volumeLog = volume.AddComponent<ContactLog>();
    class DeactivateOnExit : public Component {
    public:
        Handle<GameObject> target;
        void OnTriggerExit(Collider&) override {
            // The handle gives null once its object is gone, so the hook does nothing in that
            // case.
            if (GameObject* t = target.Get()) t->SetActive(false);
        }
    };
    // A is registered first, so it is told first.
    GameObject& a = Box("A", {-0.8f, 0, 0}, {0.5f, 0.5f, 0.5f});
    ContactLog& aLog = a.AddComponent<ContactLog>();
    GameObject& b = Box("B", {0.8f, 0, 0}, {0.5f, 0.5f, 0.5f});
    ContactLog& bLog = b.AddComponent<ContactLog>();
    a.AddComponent<DeactivateOnExit>().target = &b;
    Step(2);
    ASSERT_EQ(volumeLog.Count("TriggerEnter"), 2);
    volumeLog.events.clear();
    bLog.events.clear();
    // The whole chain runs inside this call, so the checks follow without a step.
    volume.SetActive(false);
    EXPECT_EQ(aLog.events.back(), "TriggerExit Volume");
    EXPECT_TRUE(bLog.events.empty()) << "deactivated before its notice came";
    EXPECT_TRUE(volumeLog.events.empty()) << "the leaving volume hears nothing of B";
    EXPECT_FALSE(b.activeSelf());
}

TEST_F(ContactTest, NoExitIsToldWhileTheWorldGoes) {
    // The World takes the later block down first, while the volume is still there to hear it.
    GameObject& volume = StaticVolume(*world, {2, 2, 2});
    // The counter lives in the test and not in a component, since it has to be read after the
    // world and everything in it is gone.
    int exits = 0;
    class CountExits : public Component {
    public:
        int* exits = nullptr;
        void OnTriggerExit(Collider&) override { ++*exits; }
    };
    volume.AddComponent<CountExits>().exits = &exits;
    Box("Block", {0.5f, 0, 0});
    Step(2);
    // This ends the world early. Objects, components and the fixture's physics reference must not
    // be used after it.
    world.reset();
    EXPECT_EQ(exits, 0);
}

// Removes whatever touches it, as a stage floor removes falling blocks.
class RemoveOnContact : public Component {
public:
    // The destruction is asked for while contacts are being handed out, so the rest of that
    // delivery has to skip the object.
    void OnCollisionEnter(const Collision& c) override { world().Destroy(*c.gameObject); }
};

// Counts Enter calls into a counter that outlives the object.
class CountEnters : public Component {
public:
    int* calls = nullptr;
    void OnCollisionEnter(const Collision&) override { ++*calls; }
};

struct DestroyCase {
    const char* name;
    bool floorFirst;
    int ballEnters;  // the ball hears its Enter only if its side comes before the floor's
};

class DestroyedDeliveryTest : public PhysicsFixture, public ::testing::WithParamInterface<DestroyCase> {};

// Floor first: its RemoveOnContact destroys the ball, so neither the floor's own counter nor the
// ball's is called. Ball first: the ball counts 1, then the floor's side removes it and the
// floor's counter stays at 0.
TEST_P(DestroyedDeliveryTest, NothingReachesAnObjectDestroyedEarlierInTheDelivery) {
    int ballCalls = 0, floorCallsAfterRemoval = 0;
    GameObject* ball = nullptr;
    auto makeFloor = [&] {
        GameObject& floor = Floor();
        // RemoveOnContact is added before CountEnters and so runs first. With the two swapped, the
        // floor's counter would be called before the ball is removed.
        floor.AddComponent<RemoveOnContact>();
        floor.AddComponent<CountEnters>().calls = &floorCallsAfterRemoval;
    };
    auto makeBall = [&] {
        ball = &Sphere("Ball", {0, 0.6f, 0});
        Body(*ball);
        ball->AddComponent<CountEnters>().calls = &ballCalls;
    };
    if (GetParam().floorFirst) {
        makeFloor();
        makeBall();
    } else {
        makeBall();
        makeFloor();
    }
    // The raw pointer is no use once the ball is destroyed; the handle turns empty and can still
    // be tested.
    Handle<GameObject> ballHandle(ball);
    Step(20);
    EXPECT_FALSE(ballHandle);
    EXPECT_EQ(ballCalls, GetParam().ballEnters);
    EXPECT_EQ(floorCallsAfterRemoval, 0) << "the other side is gone as well";
}

INSTANTIATE_TEST_SUITE_P(Order, DestroyedDeliveryTest,
                         ::testing::Values(DestroyCase{"FloorFirst", true, 0},
                                           DestroyCase{"BallFirst", false, 1}),
                         CaseName);

TEST_F(ContactTest, DeliveryStopsForAnObjectDestroyedByItsOwnEarlierComponent) {
    GameObject& floor = Floor();
    int floorCalls = 0, afterCalls = 0;
    // The floor comes first and its counter hears the Enter. The ball's DestroySelf then stops the
    // delivery between two components of the same object, before the counter added after it.
    floor.AddComponent<CountEnters>().calls = &floorCalls;
    GameObject& ball = Sphere("Ball", {0, 0.6f, 0});
    Body(ball);
    class DestroySelf : public Component {
    public:
        void OnCollisionEnter(const Collision&) override { world().Destroy(gameObject()); }
    };
    ball.AddComponent<DestroySelf>();
    ball.AddComponent<CountEnters>().calls = &afterCalls;
    Step(20);
    EXPECT_EQ(floorCalls, 1) << "the floor's side came first";
    EXPECT_EQ(afterCalls, 0);
}

TEST_F(ContactTest, DisablingAColliderLeavesWithoutExitAndReenablingEntersAgain) {
    GameObject& floor = Floor();
    GameObject& ball = Sphere("Ball", {0, 0.6f, 0});
    Body(ball);
    ContactLog& log = ball.AddComponent<ContactLog>();
    Step(10);
    ASSERT_EQ(log.Count("CollisionEnter"), 1);
    // Unlike a trigger's partner, the ball hears no Exit when the floor's collider is disabled
    // under it.
    floor.GetComponent<BoxCollider>()->SetEnabled(false);
    Step(30);
    EXPECT_EQ(log.Count("CollisionExit"), 0);
    EXPECT_LT(ball.transform().position().y, 0.0f) << "falls through";
    ball.transform().SetPosition({0, 0.6f, 0});
    // The ball has gathered speed while falling, and moving its transform does not clear it. Set
    // to rest at 0.6 it falls the 0.1 to the floor in about 9 steps, within the 10 that follow.
    ball.GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
    floor.GetComponent<BoxCollider>()->SetEnabled(true);
    Step(10);
    // Disabling forgot the pair, so touching again counts as a new contact and brings a second
    // Enter in place of a Stay.
    EXPECT_EQ(log.Count("CollisionEnter"), 2);
}

TEST_F(ContactTest, ColliderDisabledByAHookLeavesItsPairsWithoutExit) {
    GameObject& floor = Floor();
    GameObject& ball = Sphere("Ball", {0, 0.6f, 0});
    Body(ball);
    class DisableOther : public Component {
    public:
        // The hook disables the collider it was told about, here the floor's, while the step's
        // contacts are still being delivered.
        void OnCollisionEnter(const Collision& c) override { c.collider->SetEnabled(false); }
    };
    ball.AddComponent<DisableOther>();
    // The log comes after DisableOther on the ball and still records the Enter: disabling a
    // collider does not cut short the delivery of that event, as destroying an object would.
    ContactLog& log = ball.AddComponent<ContactLog>();
    ContactLog& floorLog = floor.AddComponent<ContactLog>();
    Step(30);
    // The lists hold one Enter and nothing more, which rules out a Stay as well as an Exit in the
    // later steps.
    EXPECT_EQ(log.events, (std::vector<std::string>{"CollisionEnter Floor"}));
    EXPECT_EQ(floorLog.events, (std::vector<std::string>{"CollisionEnter Ball"}));
    EXPECT_LT(ball.transform().position().y, 0.0f);
}

TEST_F(ContactTest, CompoundBodyObjectHearsTheContactsOfItsChildColliders) {
    GameObject& floor = Floor();
    ContactLog& floorLog = floor.AddComponent<ContactLog>();
    GameObject& cart = world->CreateGameObject("Cart");
    cart.transform().SetPosition({0, 2, 0});
    Rigidbody& rb = Body(cart);
    ContactLog& cartLog = cart.AddComponent<ContactLog>();
    // The wheel has no body of its own, so its collider belongs to the cart's. Its lower face is 1
    // above the floor, a fall of about 27 steps.
    GameObject& wheel = Box("Wheel", {0, 1.5f, 0}, {1, 1, 1}, &cart.transform());
    ContactLog& wheelLog = wheel.AddComponent<ContactLog>();
    Step(60);
    EXPECT_EQ(wheelLog.Count("CollisionEnter"), 1);
    EXPECT_EQ(cartLog.Count("CollisionEnter"), 1);
    // Both the wheel and the cart hear about the contact, but the floor is told once, as there is
    // one pair of colliders.
    EXPECT_EQ(floorLog.Count("CollisionEnter"), 1);
    // The floor's Collision names the object that holds the collider, the wheel, while rigidbody
    // and transform belong to the cart that carries the body.
    EXPECT_EQ(floorLog.lastCollision.gameObject, &wheel);
    EXPECT_EQ(floorLog.lastCollision.rigidbody, &rb);
    EXPECT_EQ(floorLog.lastCollision.transform, &cart.transform());
}

TEST_F(ContactTest, KinematicAgainstStaticReportsNoCollision) {
    GameObject& floor = Floor();
    ContactLog& log = floor.AddComponent<ContactLog>();
    // The lift's lower face is at −0.1, so it does overlap the floor. The silence therefore comes
    // from the kind of bodies and not from a gap between them.
    GameObject& lift = Box("Lift", {0, 0.4f, 0});
    Body(lift, 1, true);
    Step(5);
    EXPECT_TRUE(log.events.empty());
}

TEST_F(ContactTest, LayerTableKeepsIgnoredLayersApart) {
    GameObject& floor = Floor();
    floor.SetLayer(9);
    GameObject& ball = Sphere("Ball", {0, 0.6f, 0});
    ball.SetLayer(8);
    Body(ball);
    ContactLog& log = ball.AddComponent<ContactLog>();
    physics.IgnoreLayerCollision(8, 9);
    // The pair is read back in the opposite order, since ignoring layers works both ways.
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(9, 8));
    Step(30);
    EXPECT_TRUE(log.events.empty());
    EXPECT_LT(ball.transform().position().y, 0.0f);
    // Layer 32 is outside the table and is refused with an exception.
    EXPECT_THROW(physics.IgnoreLayerCollision(32, 0), std::invalid_argument);
}

// A box that has fallen asleep on the floor, then one change while everything sleeps.
struct SleepingPairCase {
    const char* name;
    void (*change)(PhysicsWorld&, GameObject& box, GameObject& floor);
    bool exits;  // the box hears CollisionExit
    bool stays;  // the box still hears CollisionStay afterwards
};

class SleepingPairTest : public PhysicsFixture, public ::testing::WithParamInterface<SleepingPairCase> {};

TEST_P(SleepingPairTest, SleepingContactsKeepReportingUntilTheWorldChanges) {
    GameObject& floor = Floor();
    GameObject& box = Box("Box", {0, 0.6f, 0});
    Rigidbody& rb = Body(box);
    ContactLog& log = box.AddComponent<ContactLog>();
    // The wait ends as soon as the box sleeps and gives up after 600 steps, so a box that stays
    // awake fails the assertion below instead of hanging the test.
    for (int i = 0; i < 600 && !rb.IsSleeping(); ++i) Step();
    ASSERT_TRUE(rb.IsSleeping());
    Step(3);
    // The points are copied, because the log's last collision is replaced by later events. The
    // non-empty check keeps the loop over them from passing with nothing compared.
    const std::vector<ContactPoint> resting = log.lastCollision.contacts;
    ASSERT_FALSE(resting.empty());
    for (int i = 0; i < 3; ++i) {
        log.events.clear();
        Step();
        // Each sleeping step still reports the pair with the points it rests on.
        ASSERT_EQ(log.events, (std::vector<std::string>{"CollisionStay Floor"}));
        ASSERT_EQ(log.lastCollision.contacts.size(), resting.size());
        for (std::size_t k = 0; k < resting.size(); ++k) {
            // A sleeping box does not move, so the points are compared exactly.
            EXPECT_EQ(log.lastCollision.contacts[k].point, resting[k].point);
            EXPECT_GT(log.lastCollision.contacts[k].normal.y, 0.9f);  // from the floor up to the box
        }
    }

    log.events.clear();
    GetParam().change(physics, box, floor);
    Step(3);
    // The three steps may hold the Exit in whichever of them it falls, but there must be just one.
    // The log is then cleared, so the next check sees a single step's Stay and nothing from
    // before.
    EXPECT_EQ(log.Count("CollisionExit"), GetParam().exits ? 1 : 0);
    log.events.clear();
    Step();
    EXPECT_EQ(log.Count("CollisionStay"), GetParam().stays ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sleeping, SleepingPairTest,
    ::testing::Values(SleepingPairCase{"NothingChanges", [](PhysicsWorld&, GameObject&, GameObject&) {},
                                       false, true},
                      SleepingPairCase{"BoxMovesToAnIgnoredLayer",
                                       [](PhysicsWorld& physics, GameObject& box, GameObject&) {
                                           // At this point both objects are still on layer 0, so
                                           // the table entry alone does not part them; moving the
                                           // box to layer 8 does.
                                           physics.IgnoreLayerCollision(0, 8);
                                           box.SetLayer(8);
                                       },
                                       true, false},
                      SleepingPairCase{"LayerTableIgnoresThePair",
                                       [](PhysicsWorld& physics, GameObject&, GameObject&) {
                                           // Both objects are on layer 0, so ignoring that layer
                                           // against itself parts them without touching either
                                           // object.
                                           physics.IgnoreLayerCollision(0, 0);
                                       },
                                       true, false},
                      SleepingPairCase{"FloorColliderDisabled",
                                       [](PhysicsWorld&, GameObject&, GameObject& floor) {
                                           // The floor leaves its pairs silently, so the box hears
                                           // neither an Exit nor further Stays.
                                           floor.GetComponent<BoxCollider>()->SetEnabled(false);
                                       },
                                       false, false}),
    CaseName);

}  // namespace
}  // namespace ew
