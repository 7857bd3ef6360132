// Destruction while the frame loop, other destructions or the World's own teardown are running.
#include <algorithm>

#include "CoreTest.h"

namespace ew::test {
namespace {

using DestroyTest = CoreTest;

// Matches whole log lines, so "A.OnDestroy" does not count an entry such as "AA.OnDestroy".
std::size_t Count(const Log& log, const std::string& line) {
    return static_cast<std::size_t>(std::count(log.begin(), log.end(), line));
}

// Every named object got exactly one OnDisable and one OnDestroy, in that order.
void ExpectDisabledThenDestroyedOnce(const Log& log, std::initializer_list<std::string> names) {
    // A name is a Recorder's label, which is the object's name unless the test sets one. An object
    // without a Recorder writes nothing to the log and must be checked through a handle instead.
    for (const std::string& n : names) {
        EXPECT_EQ(Count(log, n + ".OnDisable"), 1u) << n;
        EXPECT_EQ(Count(log, n + ".OnDestroy"), 1u) << n;
        EXPECT_LT(std::find(log.begin(), log.end(), n + ".OnDisable"),
                  std::find(log.begin(), log.end(), n + ".OnDestroy"))
            << n;
    }
}

// B updates between A and C in creation order, so its reaction removes an object before it, one
// after it and its own while the frame is still going through them.
TEST_F(DestroyTest, ComponentDestroysOthersAndItselfDuringUpdate) {
    Recorder& a = Make("A");
    Recorder& b = Make("B");
    Recorder& c = Make("C");
    // Gets Awake, OnEnable and Start out of the way, so the log of the next frame starts from
    // running components.
    world.Frame(kStep);
    log.clear();
    Once("B.Update", [&](Component&) {
        world.Destroy(a.gameObject());
        world.Destroy(c.gameObject());
        world.Destroy(b.gameObject());
    });
    world.Frame(kStep);
    ExpectDisabledThenDestroyedOnce(log, {"A", "B", "C"});
    EXPECT_EQ(world.ObjectCount(), 0u);
    EXPECT_TRUE(world.RootObjects().empty());
    log.clear();
    world.Frame(kStep);
    EXPECT_TRUE(log.empty());
}

TEST_F(DestroyTest, ComponentDestroysItselfAndASiblingComponentDuringUpdate) {
    GameObject& go = Make("A").gameObject();
    Marker& m = go.AddComponent<Marker>();
    // The three components share object A, and an empty label falls back to the object's name, so
    // the second and third need labels to be told apart in the log.
    m.label = "M";
    Recorder& keep = go.AddComponent<Recorder>();
    keep.label = "K";
    world.Frame(kStep);
    log.clear();
    Once("A.Update", [&](Component& self) {
        world.Destroy(self);
        world.Destroy(m);
        world.Destroy(self);  // twice: still one OnDestroy
    });
    world.Frame(kStep);
    ExpectDisabledThenDestroyedOnce(log, {"A", "M"});
    ASSERT_EQ(go.components().size(), 1u);
    EXPECT_EQ(go.components()[0].get(), &keep);
    log.clear();
    world.Frame(kStep);
    // The survivor gets exactly one round of calls, with no second Awake or Start, and the removed
    // components add no lines.
    EXPECT_EQ(log, (Log{"K.FixedUpdate", "K.Update", "K.LateUpdate"}));
}

// The chain runs inside one frame: A.Update marks A, A's OnDestroy then asks for B, and B takes
// its child C along. The destruction step must therefore pick up requests that arrive while it is
// working.
TEST_F(DestroyTest, DestroyOfAnObjectInsideOnDestroyOfAnotherDuringAFrame) {
    Recorder& a = Make("A");
    Recorder& b = Make("B");
    Make("C", &b.gameObject());
    Handle<GameObject> hb(&b.gameObject());
    Once("A.OnDestroy", [&](Component&) { world.Destroy(b.gameObject()); });
    Once("A.Update", [&](Component&) { world.Destroy(a.gameObject()); });
    world.Frame(kStep);
    ExpectDisabledThenDestroyedOnce(log, {"A", "B", "C"});
    EXPECT_FALSE(hb);
    EXPECT_EQ(world.ObjectCount(), 0u);
    EXPECT_TRUE(world.RootObjects().empty());
    log.clear();
    world.Frame(kStep);
    EXPECT_TRUE(log.empty());
}

// Here the request for B arrives one hook earlier, while A is being disabled and its own OnDestroy
// is still to come.
TEST_F(DestroyTest, DestroyOfAnObjectInsideOnDisableOfAnotherDuringAFrame) {
    Recorder& a = Make("A");
    Recorder& b = Make("B");
    Once("A.OnDisable", [&](Component&) { world.Destroy(b.gameObject()); });
    Once("A.Update", [&](Component&) { world.Destroy(a.gameObject()); });
    world.Frame(kStep);
    ExpectDisabledThenDestroyedOnce(log, {"A", "B"});
    EXPECT_EQ(world.ObjectCount(), 0u);
    // One more frame shows that nothing left over from the destroyed objects is still visited.
    world.Frame(kStep);
}

TEST_F(DestroyTest, DestroyOfAnObjectInsideOnDestroyOutsideAFrame) {
    Make("A");
    Recorder& b = Make("B");
    Recorder& kept = Make("Kept");
    // B and Kept are exempt from the scene change, so B goes only because A's OnDestroy asks for
    // it. No frame runs afterwards: LoadSceneNow itself has to finish that request before it
    // returns.
    world.DontDestroyOnLoad(b.gameObject());
    world.DontDestroyOnLoad(kept.gameObject());
    Once("A.OnDestroy", [&](Component&) { world.Destroy(b.gameObject()); });
    world.LoadSceneNow(SceneLibrary::kEmpty);
    ExpectDisabledThenDestroyedOnce(log, {"A", "B"});
    ASSERT_EQ(world.ObjectCount(), 1u);
    EXPECT_EQ(world.RootObjects().front(), &kept.gameObject());
}

TEST_F(DestroyTest, SiblingComponentDestroyedInsideOnDestroyOfItsObject) {
    Recorder& x = Make("X");
    Marker& y = x.gameObject().AddComponent<Marker>();
    y.label = "Y";
    // Y's object is already being destroyed when this asks for Y on its own. The two requests
    // overlap and must still give Y a single OnDestroy.
    Once("X.OnDestroy", [&](Component&) { world.Destroy(y); });
    Once("X.Update", [&](Component&) { world.Destroy(x.gameObject()); });
    world.Frame(kStep);
    ExpectDisabledThenDestroyedOnce(log, {"X", "Y"});
    EXPECT_EQ(world.ObjectCount(), 0u);
    world.Frame(kStep);
}

TEST_F(DestroyTest, ObjectsPutUnderADestroyedParentLaterInTheFrameGoWithIt) {
    Recorder& crate = Make("Crate");
    Recorder& item = Make("Item");
    Handle<GameObject> itemHandle(&item.gameObject());
    Handle<GameObject> spawned;
    Once("Crate.Update", [&](Component&) { world.Destroy(crate.gameObject()); });
    // Crate still gets its LateUpdate in the frame that destroys it, because removal waits for the
    // end of the frame. Whatever becomes its child until then has to be removed with it, or it
    // would keep a parent that no longer exists.
    Once("Crate.LateUpdate", [&](Component&) {
        item.transform().SetParent(&crate.transform());
        spawned = &world.CreateGameObject("Spawned", &crate.transform());
    });
    world.Frame(kStep);
    EXPECT_FALSE(itemHandle);
    EXPECT_FALSE(spawned);
    // Spawned is absent from this list because it has no Recorder; its handle above covers it.
    ExpectDisabledThenDestroyedOnce(log, {"Crate", "Item"});
    EXPECT_EQ(world.ObjectCount(), 0u);
    world.Frame(kStep);
}

TEST_F(DestroyTest, ComponentAndItsObjectDestroyedInTheSameFrameGetOneOnDestroy) {
    Recorder& a = Make("A");
    // The component is requested by itself and again as part of its object, which must not lead to
    // two OnDestroy calls.
    Once("A.Update", [&](Component& self) {
        world.Destroy(self);
        world.Destroy(a.gameObject());
    });
    world.Frame(kStep);
    ExpectDisabledThenDestroyedOnce(log, {"A"});
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(DestroyTest, ObjectThatDestroysItselfInAwakeDuringInstantiateStaysUsableUntilTheEndOfFrame) {
    const Prefab prefab =
        Prefab::FromText(R"({"objects": [{"name": "Dup", "components": [{"type": "Recorder"}],
                                              "children": [{"name": "Part",
                                                 "components": [{"type": "Recorder"}]}]}]})",
                         "self destroying prefab", world.fileOptions());
    // Has to be set before Instantiate, which runs Awake before it returns.
    Once("Dup.Awake", [&](Component& self) { world.Destroy(self.gameObject()); });
    GameObject& dup = world.Instantiate(prefab);
    EXPECT_EQ(dup.name, "Dup");
    EXPECT_TRUE(dup.destroyPending());
    // A pending object can no longer be found by name, although the reference returned by
    // Instantiate is still good to use.
    EXPECT_EQ(world.Find("Dup"), nullptr);
    Handle<GameObject> handle(&dup);
    world.Frame(kStep);
    EXPECT_FALSE(handle);
    EXPECT_EQ(world.ObjectCount(), 0u);
    EXPECT_EQ(Count(log, "Dup.OnDestroy"), 1u);
    // Part never asked to be destroyed; it goes as a child of Dup.
    EXPECT_EQ(Count(log, "Part.OnDestroy"), 1u);
}

TEST_F(DestroyTest, ComponentThatDestroysItsObjectInAwakeWhenAddedOutsideAFrame) {
    GameObject& go = world.CreateGameObject("Single");
    // AddComponent runs Awake before it returns, so the object is already pending when the caller
    // receives the new component.
    Once("Single.Awake", [&](Component& self) { world.Destroy(self.gameObject()); });
    Recorder& added = go.AddComponent<Recorder>();
    // The caller still holds both; they go at the end of the next frame.
    EXPECT_TRUE(added.gameObject().destroyPending());
    EXPECT_EQ(added.Label(), "Single");
    Handle<Recorder> handle(&added);
    world.Frame(kStep);
    EXPECT_FALSE(handle);
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(DestroyTest, ObjectThatDestroysItselfInOnDisableWhenDeactivatedOutsideAFrame) {
    Recorder& a = Make("A");
    Make("Child", &a.gameObject());
    // The request comes from inside SetActive, while the deactivation of A and its child is still
    // under way. With no frame running, the removal is left to the next one.
    Once("A.OnDisable", [&](Component& self) { world.Destroy(self.gameObject()); });
    a.gameObject().SetActive(false);
    world.Frame(kStep);
    EXPECT_EQ(world.ObjectCount(), 0u);
    EXPECT_EQ(Count(log, "A.OnDestroy"), 1u);
    EXPECT_EQ(Count(log, "Child.OnDestroy"), 1u);
}

TEST_F(DestroyTest, DestroyedObjectsAreNotFoundByTagFromTheMomentOfDestroy) {
    Recorder& a = Make("A");
    Recorder& b = Make("B");
    a.gameObject().tag = "Crate";
    b.gameObject().tag = "Crate";
    // Starts as null, so the comparison below also fails if the LateUpdate reaction never runs.
    GameObject* foundInLateUpdate = nullptr;
    std::vector<GameObject*> allInLateUpdate;
    Once("A.Update", [&](Component&) { world.Destroy(a.gameObject()); });
    Once("A.LateUpdate", [&](Component&) {
        foundInLateUpdate = world.FindWithTag("Crate");
        allInLateUpdate = world.FindGameObjectsWithTag("Crate");
    });
    world.Frame(kStep);
    EXPECT_EQ(foundInLateUpdate, &b.gameObject());
    EXPECT_EQ(allInLateUpdate, (std::vector<GameObject*>{&b.gameObject()}));
    EXPECT_EQ(world.FindWithTag("Crate"), &b.gameObject());
    EXPECT_EQ(world.FindGameObjectsWithTag("Crate").size(), 1u);
    // Passing true includes inactive objects, so A is really gone and not just switched off.
    EXPECT_EQ(world.Find("A", true), nullptr);
}

TEST_F(DestroyTest, DelayedDestroyWaitsScaledSeconds) {
    Recorder& a = Make("A");
    Handle<GameObject> h(&a.gameObject());
    world.Destroy(a.gameObject(), 0.5);
    Frames(29);
    ASSERT_TRUE(h);
    // A delayed request does not mark the object: after 29 steps, about 0.483 s, it is still an
    // ordinary live object.
    EXPECT_FALSE(h->destroyPending());
    world.Frame(kStep);  // 30 steps of 1/60 s: half a second
    EXPECT_FALSE(h);
    EXPECT_EQ(Count(log, "A.OnDestroy"), 1u);
}

// The delay of 0.25 s is 15 steps. Ten run first, the 100 frames at scale zero add nothing, four
// more make 14, and the fifteenth removes the object.
TEST_F(DestroyTest, DelayedDestroyIsFrozenAtTimeScaleZero) {
    Recorder& a = Make("A");
    Handle<GameObject> h(&a.gameObject());
    world.Destroy(a.gameObject(), 0.25);
    Frames(10);
    world.time().SetTimeScale(0);
    Frames(100);
    EXPECT_TRUE(h);
    world.time().SetTimeScale(1);
    Frames(4);
    EXPECT_TRUE(h);
    world.Frame(kStep);
    EXPECT_FALSE(h);
}

TEST_F(DestroyTest, DelayedDestroyOfAnObjectAlreadyDestroyedDoesNothingMore) {
    Recorder& a = Make("A");
    world.Destroy(a.gameObject(), 0.1);
    // A is gone after the first frame, while the delay of 0.1 s runs out about six steps in. The
    // ten frames below go past that moment, when the old request must find nothing to do.
    Once("A.Update", [&](Component&) { world.Destroy(a.gameObject()); });
    world.Frame(kStep);
    Frames(10);
    EXPECT_EQ(Count(log, "A.OnDestroy"), 1u);
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(DestroyTest, DestroyInsideOnDestroyDuringWorldTeardown) {
    // Declared outside the block so that it outlives the World, whose destructor still writes to
    // it through CallLog.
    Log teardown;
    {
        World local(registry);
        auto& sink = local.AddSystem<CallLog>(teardown);
        GameObject& partner = local.CreateGameObject("Partner");
        partner.AddComponent<Recorder>();
        GameObject& owner = local.CreateGameObject("Owner");
        owner.AddComponent<Recorder>();
        Handle<GameObject> partnerHandle(&partner);
        sink.reactions["Owner.OnDestroy"] = [&local, partnerHandle](Component&) {
            // Partner may already be gone, depending on the order of teardown, so the handle is
            // tested before use. Either way Partner must get exactly one OnDestroy.
            if (partnerHandle) local.Destroy(*partnerHandle);
        };
        teardown.clear();
    }
    EXPECT_EQ(Count(teardown, "Partner.OnDestroy"), 1u);
    EXPECT_EQ(Count(teardown, "Owner.OnDestroy"), 1u);
}

}  // namespace
}  // namespace ew::test
