// Networked transforms and animators between two clients of the library through the relay on a
// loopback port: the copy of a moving object follows its owner smoothly a fixed delay behind,
// comes to rest where the owner stopped, snaps across a teleport and, when the owner falls
// silent, goes on only briefly; triggers of the owner's animator reach the copy once each, also
// when an update is lost or comes late.
//
// The owner's object moves with the real clock (not the frames' game time), as the network clock
// does, so a frame late under load moves it as far as it would have gone.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/NetFixture.h"
#include "platform/anim/AnimRegistration.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/core/GameObject.h"
#include "platform/net/NetAnimatorView.h"
#include "platform/net/NetTransformView.h"
#include "platform/net/NetworkView.h"

namespace ew::test {
namespace {

using RealClock = std::chrono::steady_clock;

constexpr const char* kController = R"({"format": 1,
  "parameters": [{"name": "Walk", "type": "bool"}, {"name": "Speed", "type": "float"},
                 {"name": "Lane", "type": "int"}, {"name": "Jump", "type": "trigger"}],
  "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Jump", "clip": "Jump"}],
  "defaultState": "Idle",
  "transitions": [{"from": "Any", "to": "Jump", "conditions": [{"parameter": "Jump", "mode": "trigger"}]},
                  {"from": "Jump", "to": "Idle", "exitTime": 1}]})";

std::vector<AnimationClip> Clips() {
    AnimationClip idle, jump;
    idle.name = "Idle";
    idle.length = 1;
    idle.loop = true;
    jump.name = "Jump";
    jump.length = 0.05f;
    return {idle, jump};
}

// Builds "Mover": a transform view and an animator view over an animator with kController.
class MoverFactory : public NetObjectFactory {
public:
    explicit MoverFactory(World& w) : world(w) {}
    GameObject* Create(std::string_view prefab, const Vec3& position, const Quat& rotation) override {
        if (prefab != "Mover") return nullptr;
        GameObject& go = world.CreateGameObject("Mover");
        go.SetActive(false);
        go.transform().SetPosition(position);
        go.transform().SetRotation(rotation);
        go.AddComponent<NetworkView>();
        go.AddComponent<NetTransformView>().interpolate = interpolate;
        auto& animator = go.AddComponent<Animator>();
        animator.Setup(std::make_shared<AnimatorController>(ParseAnimatorController(Json::parse(kController), "mover")),
                       Clips());
        auto& view = go.AddComponent<NetAnimatorView>();
        view.bools = {"Walk"};
        view.floats = {"Speed"};
        view.ints = {"Lane"};
        view.triggers = {"Jump"};
        return &go;
    }
    void Destroy(GameObject& object) override { world.Destroy(object); }
    World& world;
    bool interpolate = true;
};

GameObject* FindMover(World& w) {
    for (NetworkView* v : w.FindObjectsOfType<NetworkView>())
        if (v->gameObject().name == "Mover" && !v->gameObject().destroyPending()) return &v->gameObject();
    return nullptr;
}

class NetSmoothingTest : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        RegisterAnimComponents(registry_);
    }

    // Two peers in one room, each with an animator system and the factory; the first owns a Mover.
    void Meet(bool interpolate = true) {
        owner_ = &AddPeer();
        viewer_ = &AddPeer();
        for (Peer* p : {owner_, viewer_}) {
            p->world.AddSystem<AnimatorSystem>();
            factories_.push_back(std::make_unique<MoverFactory>(p->world));
            factories_.back()->interpolate = interpolate;
            p->net->SetObjectFactory(factories_.back().get());
            ASSERT_NO_FATAL_FAILURE(Enter(*p));
        }
        ASSERT_TRUE(Pump([&] { return owner_->net->room()->players.size() == 2 && owner_->net->HasTime() &&
                                      viewer_->net->HasTime(); }));
        mine_ = owner_->net->Instantiate("Mover", Vec3(0), Quat(1, 0, 0, 0));
        ASSERT_NE(mine_, nullptr);
        ASSERT_TRUE(Pump([&] { return (copy_ = FindMover(viewer_->world)) != nullptr; }));
    }

    // Frames at about 60 per second of real time, for the given seconds; each calls perFrame after
    // the frames of that round.
    void Run(double seconds, const std::function<void()>& perFrame = [] {}) {
        const auto end = RealClock::now() + std::chrono::duration<double>(seconds);
        auto next = RealClock::now();
        Pump(
            [&] {
                perFrame();
                next += std::chrono::microseconds(16667);
                std::this_thread::sleep_until(next);
                return RealClock::now() >= end;
            },
            1 << 20);
    }

    static double Seconds(RealClock::time_point since) {
        return std::chrono::duration<double>(RealClock::now() - since).count();
    }

    Peer* owner_ = nullptr;
    Peer* viewer_ = nullptr;
    GameObject* mine_ = nullptr;
    GameObject* copy_ = nullptr;
    std::vector<std::unique_ptr<MoverFactory>> factories_;
};

constexpr float kSpeed = 7;  // units per second, a walker's pace

TEST_F(NetSmoothingTest, TheCopyFollowsSmoothlyADelayBehindAndRestsWhereTheOwnerStopped) {
    ASSERT_NO_FATAL_FAILURE(Meet());
    const double delay = copy_->GetComponent<NetTransformView>()->interpolationDelay;
    const auto start = RealClock::now();
    double worstError = 0;
    int checked = 0;
    Run(2.0, [&] {
        const double t = Seconds(start);
        mine_->transform().SetPosition(Vec3(static_cast<float>(kSpeed * t), 1, 0));
        // Once the delay has passed, the copy is where the owner was that long ago.
        if (t < delay + 0.3) return;
        const double expected = kSpeed * std::max(0.0, t - delay);
        worstError = std::max(worstError, std::abs(copy_->transform().position().x - expected));
        ++checked;
    });
    EXPECT_GT(checked, 30);
    // A snapping copy would be up to a whole update (0.7 units) off.
    EXPECT_LT(worstError, 0.35) << "units from where the owner was " << delay << " s before";
    const Vec3 stop = mine_->transform().position();
    Run(0.8);
    EXPECT_NEAR(copy_->transform().position().x, stop.x, 1e-3);
    EXPECT_NEAR(copy_->transform().position().y, 1, 1e-4);
}

TEST_F(NetSmoothingTest, ATeleportSnapsWithoutPassingThroughTheWayBetween) {
    ASSERT_NO_FATAL_FAILURE(Meet());
    mine_->transform().SetPosition(Vec3(0, 0, 0));
    Run(0.6);
    ASSERT_NEAR(copy_->transform().position().x, 0, 1e-4);
    mine_->transform().SetPosition(Vec3(30, 0, 0));
    mine_->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
    int between = 0;
    Run(0.8, [&] {
        const float x = copy_->transform().position().x;
        if (x > 1e-3f && x < 30 - 1e-3f) ++between;
    });
    EXPECT_EQ(between, 0) << "frames that showed the copy on the way";
    EXPECT_NEAR(copy_->transform().position().x, 30, 1e-4);
    EXPECT_NEAR(glm::dot(copy_->transform().rotation(), mine_->transform().rotation()), 1, 1e-4)
        << "the rotation goes with the jump";
}

TEST_F(NetSmoothingTest, WhenTheOwnerFallsSilentTheCopyGoesOnBrieflyThenHolds) {
    ASSERT_NO_FATAL_FAILURE(Meet());
    const auto start = RealClock::now();
    Run(1.0, [&] { mine_->transform().SetPosition(Vec3(static_cast<float>(kSpeed * Seconds(start)), 0, 0)); });
    const float lastSent = mine_->transform().position().x;
    owner_->paused = true;  // its device stalls: no frames, no updates
    Run(0.8);
    const float held = copy_->transform().position().x;
    Run(0.3);
    EXPECT_FLOAT_EQ(copy_->transform().position().x, held) << "it holds once the extrapolation ends";
    const float limit = copy_->GetComponent<NetTransformView>()->extrapolationLimit;
    // Past the owner's last place by at most the extrapolation at its speed (and a frame of it).
    EXPECT_LT(held, lastSent + kSpeed * limit + 0.2f);
    EXPECT_GT(held, lastSent - 0.8f) << "it went on towards where the owner was heading";
}

TEST_F(NetSmoothingTest, WithoutInterpolationTheCopyJumpsToEachUpdate) {
    ASSERT_NO_FATAL_FAILURE(Meet(false));
    const auto start = RealClock::now();
    float largestStep = 0, last = 0;
    Run(1.0, [&] {
        mine_->transform().SetPosition(Vec3(static_cast<float>(kSpeed * Seconds(start)), 0, 0));
        const float x = copy_->transform().position().x;
        largestStep = std::max(largestStep, x - last);
        last = x;
    });
    // About a send interval of motion per update (0.7 units at 10 updates per second).
    EXPECT_GT(largestStep, 0.4f);
}

// --- the animator -------------------------------------------------------------------------------

TEST_F(NetSmoothingTest, ParametersArriveAndATriggerSetBetweenTwoUpdatesFiresOnce) {
    ASSERT_NO_FATAL_FAILURE(Meet());
    Animator& owner = *mine_->GetComponent<Animator>();
    Animator& copy = *copy_->GetComponent<Animator>();
    owner.SetBool("Walk", true);
    owner.SetFloat("Speed", 2.5f);
    owner.SetInteger("Lane", -3);
    owner.SetTrigger("Jump");
    bool copyJumped = false;
    Run(0.8, [&] { copyJumped = copyJumped || copy.GetCurrentStateInfo().IsName("Jump"); });
    EXPECT_TRUE(owner.GetCurrentStateInfo().IsName("Idle")) << "the owner's jump is long over";
    EXPECT_TRUE(copyJumped);
    EXPECT_EQ(copy.TriggerCount("Jump"), 1u);
    EXPECT_TRUE(copy.GetBool("Walk"));
    EXPECT_FLOAT_EQ(copy.GetFloat("Speed"), 2.5f);
    EXPECT_EQ(copy.GetInteger("Lane"), -3);

    // Twice within one frame, long before the next update: fired twice.
    owner.SetTrigger("Jump");
    owner.SetTrigger("Jump");
    owner.SetBool("Walk", false);
    Run(0.8);
    EXPECT_EQ(copy.TriggerCount("Jump"), 3u);
    EXPECT_FALSE(copy.GetBool("Walk"));
}

// The owner is a raw client here, so the test chooses which updates reach the relay: an update lost
// on the way is one that is never sent.
class NetAnimatorLossTest : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        RegisterAnimComponents(registry_);
    }
};

TEST_F(NetAnimatorLossTest, ALostUpdateLosesNoTriggerAndALateOneChangesNothing) {
    Peer& viewer = AddPeer();
    viewer.world.AddSystem<AnimatorSystem>();
    MoverFactory factory(viewer.world);
    factory.interpolate = false;  // the updates apply as they arrive
    viewer.net->SetObjectFactory(&factory);
    ASSERT_NO_FATAL_FAILURE(Enter(viewer));
    RawClient& owner = AddRaw();
    ASSERT_NO_FATAL_FAILURE(EnterRaw(owner));
    const std::int32_t actor = owner.Last<wire::Joined>()->actor;
    const std::int32_t view = actor * wire::kViewsPerActor + 1;
    owner.Send(wire::InstantiateRequest{wire::ObjectInfo{view, actor, actor, "Mover"}, false});
    GameObject* copy = nullptr;
    ASSERT_TRUE(Pump([&] { return (copy = FindMover(viewer.world)) != nullptr; }));
    Animator& animator = *copy->GetComponent<Animator>();

    // The transform's seven numbers, then Walk, Lane, Speed and the count of Jump.
    double time = 100;
    const auto update = [&](bool walk, std::int32_t jumps) {
        time += 0.1;
        owner.Send(wire::StreamSend{view, {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, walk, 0, 1.0, jumps}, time});
        PumpRounds(20);
    };
    update(false, 0);
    EXPECT_EQ(animator.TriggerCount("Jump"), 0u);
    // The owner jumped once; the update that first told it is lost; the next one still counts 1.
    time += 0.1;
    update(true, 1);
    EXPECT_EQ(animator.TriggerCount("Jump"), 1u);
    EXPECT_TRUE(animator.GetBool("Walk"));
    update(true, 1);
    EXPECT_EQ(animator.TriggerCount("Jump"), 1u) << "a count it has seen fires nothing";
    // Two more jumps, told in one update.
    update(true, 3);
    EXPECT_EQ(animator.TriggerCount("Jump"), 3u);
    // An update from before the last one: neither its count nor its bool is taken.
    time -= 0.35;
    update(false, 2);
    EXPECT_EQ(animator.TriggerCount("Jump"), 3u);
    EXPECT_TRUE(animator.GetBool("Walk"));
    // A count that leaps is fired a bounded number of times.
    time += 1;
    update(true, 1000003);
    EXPECT_EQ(animator.TriggerCount("Jump"), 3u + NetAnimatorView::kMaxFiresPerUpdate);
}

}  // namespace
}  // namespace ew::test
