// Copies of prefabs and of live object trees, and where their references point.
#include "CoreTest.h"

namespace ew::test {
namespace {

// Not in the registry: a copy cannot make one.
class Unlisted : public Component {};

// Both references of the Linker name the same id, "lid": target takes the object itself, marker
// takes the Marker component on it. The Recorder has no label, so its log lines carry the object's
// name, Crate.
constexpr const char* kCrate = R"({"objects": [
  {"id": "crate", "name": "Crate", "transform": {"position": [0, 1, 0]},
   "components": [{"type": "Recorder"},
                   {"type": "Linker", "target": {"ref": "lid"}, "marker": {"ref": "lid"}}],
   "children": [{"id": "lid", "name": "Lid", "transform": {"position": [0, 0.5, 0]},
                 "components": [{"type": "Marker", "label": "Lid"}]}]}]})";

// The prefab is parsed with the options of the fixture's world, which exists by then because base
// classes are constructed first. Parsing creates no objects: the tests below count them from zero.
class InstantiateTest : public CoreTest {
protected:
    InstantiateTest() : crate(Prefab::FromText(kCrate, "prefabs/crate.json", world.fileOptions())) {}
    Prefab crate;
};

// Compares by distance, because positions and directions that went through a rotation carry
// rounding errors and would fail an exact comparison.
bool Near(const Vec3& a, const Vec3& b) {
    return glm::length(a - b) < 1e-4f;
}

// Without a placement the prefab's position counts as local to the parent: (0, 1, 0) under a
// holder at (5, 0, 0) gives (5, 1, 0), and the lid, 0.5 higher, ends at y = 1.5. The crate is
// awake and enabled before its lid gets its first call.
TEST_F(InstantiateTest, PrefabCopyIsAwakeAtOnceUnderItsParent) {
    GameObject& holder = world.CreateGameObject("Holder");
    holder.transform().SetPosition({5, 0, 0});
    GameObject& copy = world.Instantiate(crate, &holder.transform());
    EXPECT_EQ(log, (Log{"Crate.Awake", "Crate.OnEnable", "Lid.Awake", "Lid.OnEnable"}));
    EXPECT_EQ(copy.transform().parent(), &holder.transform());
    EXPECT_EQ(copy.Path(), "Holder/Crate");
    EXPECT_TRUE(Near(copy.transform().position(), {5, 1, 0}));
    EXPECT_TRUE(Near(copy.transform().GetChild(0)->position(), {5, 1.5f, 0}));
    // Holder, Crate and Lid.
    EXPECT_EQ(world.ObjectCount(), 3u);
}

// The given pose is a world pose even under a moved and turned parent, so the copy's local pose
// has to be worked out from the parent's. It also replaces the position stored in the prefab.
TEST_F(InstantiateTest, PlacementIsGivenInWorldSpaceAndSeenByAwake) {
    GameObject& parent = world.CreateGameObject("Parent");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    Vec3 seenInAwake{0};
    // Reads the position from inside Awake: it must be final by then. With the prefab's own local
    // position the hook would read (10, 1, 0) here instead of (1, 2, 3).
    Once("Crate.Awake", [&](Component& c) { seenInAwake = c.transform().position(); });
    GameObject& copy = world.Instantiate(crate, {1, 2, 3}, EulerToQuat({0, 45, 0}), &parent.transform());
    EXPECT_TRUE(Near(seenInAwake, {1, 2, 3}));
    EXPECT_TRUE(Near(copy.transform().position(), {1, 2, 3}));
    // Compares directions and not quaternions, since a quaternion and its negative stand for the
    // same rotation.
    EXPECT_TRUE(Near(copy.transform().forward(), EulerToQuat({0, 45, 0}) * kForward));
    EXPECT_EQ(copy.transform().parent(), &parent.transform());
}

// A default-made Prefab holds no object to copy. Both ways to call Instantiate refuse it, and the
// count shows that nothing was left behind in the world.
TEST_F(InstantiateTest, EmptyPrefabIsRefused) {
    EXPECT_THROW(world.Instantiate(Prefab()), std::invalid_argument);
    EXPECT_THROW(world.Instantiate(Prefab(), {0, 0, 0}, Quat{1, 0, 0, 0}), std::invalid_argument);
    EXPECT_EQ(world.ObjectCount(), 0u);
}

// Two copies are made before the check, so that a reference into the other copy would show as well
// as one that was never resolved.
TEST_F(InstantiateTest, PrefabReferencesPointIntoEachCopy) {
    GameObject& first = world.Instantiate(crate);
    GameObject& second = world.Instantiate(crate);
    for (GameObject* copy : {&first, &second}) {
        const Linker* link = copy->GetComponent<Linker>();
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->target.Get(), &copy->transform().GetChild(0)->gameObject());
        EXPECT_EQ(link->marker.Get(), copy->transform().GetChild(0)->gameObject().GetComponent<Marker>());
    }
}

// Sets up a live tree Root > Child next to a separate object, Outside. The first Linker mixes
// references into the tree with one that leaves it; the second points outside only. Copying must
// redirect the first kind and leave the second alone.
class LiveCopyTest : public InstantiateTest {
protected:
    LiveCopyTest()
        : outside(world.CreateGameObject("Outside")),
          outsideMarker(outside.AddComponent<Marker>()),
          root(world.CreateGameObject("Root")),
          child(world.CreateGameObject("Child", &root.transform())) {
        root.tag = "Crate";
        root.transform().SetLocalPosition({1, 2, 3});
        child.SetLayer(8);
        child.transform().SetLocalEulerAngles({0, 90, 0});
        childMarker = &child.AddComponent<Marker>();
        childMarker->label = "ChildMarker";
        // The marker has already been awake and enabled at this point. A copy of it starts
        // disabled and so gets Awake without OnEnable.
        childMarker->SetEnabled(false);
        Linker& inner = root.AddComponent<Linker>();
        inner.target = &child;
        inner.marker = childMarker;
        // One reference outside the tree, one to the tree's own root and one empty, to show that
        // the copy keeps the list's length and order.
        inner.targets = {&outside, &root, nullptr};
        inner.weight = 3;
        Linker& outer = root.AddComponent<Linker>();
        outer.target = &outside;
        outer.marker = &outsideMarker;
        log.clear();
    }
    GameObject& outside;
    Marker& outsideMarker;
    GameObject& root;
    GameObject& child;
    Marker* childMarker = nullptr;
};

TEST_F(LiveCopyTest, ReferencesInsideTheTreePointToTheCopiesAndOutsideOnesStay) {
    GameObject& copy = world.Instantiate(root);
    // The checks that use ASSERT guard the pointers and indices used after them.
    ASSERT_NE(&copy, &root);
    ASSERT_EQ(copy.transform().childCount(), 1u);
    GameObject& copiedChild = copy.transform().GetChild(0)->gameObject();
    Marker* copiedMarker = copiedChild.GetComponent<Marker>();
    ASSERT_NE(copiedMarker, nullptr);
    EXPECT_NE(copiedMarker, childMarker);

    // GetComponents returns the Linkers in the order they were added, so links[0] is the copy of
    // inner and links[1] the copy of outer.
    const std::vector<Linker*> links = copy.GetComponents<Linker>();
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0]->target.Get(), &copiedChild);
    EXPECT_EQ(links[0]->marker.Get(), copiedMarker);
    ASSERT_EQ(links[0]->targets.size(), 3u);
    EXPECT_EQ(links[0]->targets[0].Get(), &outside);
    EXPECT_EQ(links[0]->targets[1].Get(), &copy);
    EXPECT_FALSE(links[0]->targets[2]);
    EXPECT_EQ(links[0]->weight, 3);
    EXPECT_EQ(links[1]->target.Get(), &outside);
    EXPECT_EQ(links[1]->marker.Get(), &outsideMarker);

    // The original keeps its own references.
    EXPECT_EQ(root.GetComponent<Linker>()->target.Get(), &child);
}

// This form takes a parent but no pose, so the local position (1, 2, 3) is carried over as it is.
TEST_F(LiveCopyTest, ObjectStateAndPlacementAreCopied) {
    GameObject& holder = world.CreateGameObject("Holder");
    GameObject& copy = world.Instantiate(root, &holder.transform());
    GameObject& copiedChild = copy.transform().GetChild(0)->gameObject();
    EXPECT_EQ(copy.name, "Root");
    EXPECT_EQ(copy.tag, "Crate");
    EXPECT_EQ(copy.transform().parent(), &holder.transform());
    EXPECT_TRUE(Near(copy.transform().localPosition(), {1, 2, 3}));
    EXPECT_EQ(copiedChild.layer(), 8);
    // The child's turn of 90 degrees about y takes its forward direction to (1, 0, 0).
    EXPECT_TRUE(Near(copiedChild.transform().forward(), {1, 0, 0}));
    EXPECT_FALSE(copiedChild.GetComponent<Marker>()->enabled());
    EXPECT_EQ(copiedChild.GetComponent<Marker>()->label, "ChildMarker");
    // Awake at once; the disabled marker gets no OnEnable.
    EXPECT_EQ(log, (Log{"ChildMarker.Awake"}));
}

// The same placement is made once as a root and once under a moved and turned parent; the world
// pose must come out equal both times.
TEST_F(LiveCopyTest, PlacedCopyIsInWorldSpaceBeforeAwakeWithItsTreeAndLinksKept) {
    GameObject& parent = world.CreateGameObject("Parent");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    // The label comes after the original's Awake has run, so the "Placed.Awake" hook below can
    // answer only to a copy.
    root.AddComponent<Recorder>().label = "Placed";
    const Quat turn = EulerToQuat({0, 45, 0});
    // The cast gives both list entries the type Transform*, without which the loop's initializer
    // list has no common type.
    for (Transform* under : {static_cast<Transform*>(nullptr), &parent.transform()}) {
        Vec3 seenInAwake{0};
        // Registered anew in each pass, because the hook writes to this pass's own seenInAwake.
        Once("Placed.Awake", [&](Component& c) { seenInAwake = c.transform().position(); });
        GameObject& copy = world.Instantiate(root, {-4, 2, 7}, turn, under);
        EXPECT_EQ(copy.transform().parent(), under);
        EXPECT_TRUE(Near(seenInAwake, {-4, 2, 7}));
        EXPECT_TRUE(Near(copy.transform().position(), {-4, 2, 7}));
        EXPECT_TRUE(Near(copy.transform().forward(), turn * kForward));
        GameObject& copiedChild = copy.transform().GetChild(0)->gameObject();
        // The child keeps its local pose, so it turns with the new root.
        EXPECT_TRUE(Near(copiedChild.transform().forward(), turn * EulerToQuat({0, 90, 0}) * kForward));
        EXPECT_EQ(copy.GetComponents<Linker>().front()->target.Get(), &copiedChild);
    }
    // The original stays where it was.
    EXPECT_TRUE(Near(root.transform().position(), {1, 2, 3}));
}

// The copy takes over the root's own inactive flag, so making it causes no calls, and Awake waits
// for the first activation.
TEST_F(LiveCopyTest, CopyOfAnInactiveTreeStaysAsleep) {
    root.SetActive(false);
    // Added while the root is off, so this Recorder has not been awake in the original either.
    root.AddComponent<Recorder>().label = "Sleeper";
    log.clear();
    GameObject& copy = world.Instantiate(root);
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_TRUE(log.empty());
    copy.SetActive(true);
    // The activation goes from the root down. The child's marker wakes with its object but, being
    // disabled, gets no OnEnable.
    EXPECT_EQ(log, (Log{"Sleeper.Awake", "Sleeper.OnEnable", "ChildMarker.Awake"}));
}

// The copy of Holder lacks the Unlisted component, so its Marker moves from index 1 to index 0. A
// reference matched by the plain position in the component list would miss it.
TEST_F(LiveCopyTest, ComponentReferencesSurviveUnregisteredComponentsBeforeThem) {
    GameObject& holder = world.CreateGameObject("Holder", &root.transform());
    holder.AddComponent<Unlisted>();
    Marker& target = holder.AddComponent<Marker>();
    Linker& link = root.AddComponent<Linker>();
    link.marker = &target;
    GameObject& copy = world.Instantiate(root);
    // Child was created first and is child 0, so Holder is child 1.
    GameObject& copiedHolder = copy.transform().GetChild(1)->gameObject();
    ASSERT_EQ(copiedHolder.name, "Holder");
    EXPECT_EQ(copiedHolder.GetComponent<Unlisted>(), nullptr);  // only registered types are copied
    // The Linker added in this test is the third on the root, hence the last one in the copy.
    EXPECT_EQ(copy.GetComponents<Linker>().back()->marker.Get(), copiedHolder.GetComponent<Marker>());
}

}  // namespace
}  // namespace ew::test
