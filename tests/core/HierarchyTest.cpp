// Activation through the hierarchy: activeSelf, activeInHierarchy and the OnEnable/OnDisable calls.
#include "CoreTest.h"

namespace ew::test {
namespace {

// Builds the chain P > C > G with one Recorder on each object, so each activation change shows in
// the log as one line per object it reaches.
class HierarchyTest : public CoreTest {
protected:
    HierarchyTest()
        : parent(Make("P").gameObject()),
          child(Make("C", &parent).gameObject()),
          grandchild(Make("G", &child).gameObject()) {
        // Drops the Awake and OnEnable lines of the construction, so that a test sees only what it
        // causes itself.
        log.clear();
    }
    // The declaration order matters: members are initialised in this order, and child needs
    // parent, as grandchild needs child.
    GameObject& parent;
    GameObject& child;
    GameObject& grandchild;
};

// The calls run from the parent down. Only the parent's own flag changes: the child keeps
// activeSelf true while activeInHierarchy, which depends on its ancestors too, turns false.
TEST_F(HierarchyTest, DeactivatingAParentDisablesTheWholeSubtree) {
    parent.SetActive(false);
    EXPECT_EQ(log, (Log{"P.OnDisable", "C.OnDisable", "G.OnDisable"}));
    EXPECT_FALSE(parent.activeSelf());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_FALSE(grandchild.activeInHierarchy());
    EXPECT_FALSE(child.GetComponent<Recorder>()->isActiveAndEnabled());

    // A frame over an inactive subtree must make no calls at all, not even FixedUpdate.
    log.clear();
    world.Frame(kStep);
    EXPECT_TRUE(log.empty());

    parent.SetActive(true);
    EXPECT_EQ(log, (Log{"P.OnEnable", "C.OnEnable", "G.OnEnable"}));
    EXPECT_TRUE(grandchild.activeInHierarchy());
}

// The child's own flag is off before the parent goes down, so activating the parent stops at the
// child. The grandchild's flag is still on, yet it stays inactive because the child above it is.
TEST_F(HierarchyTest, ChildSwitchedOffItselfStaysInactiveWhenItsParentIsActivated) {
    child.SetActive(false);
    parent.SetActive(false);
    log.clear();
    parent.SetActive(true);
    EXPECT_EQ(log, (Log{"P.OnEnable"}));
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_FALSE(grandchild.activeInHierarchy());
    child.SetActive(true);
    // The log was not cleared since the parent's activation, so P.OnEnable still leads the list.
    EXPECT_EQ(log, (Log{"P.OnEnable", "C.OnEnable", "G.OnEnable"}));
}

// The Recorder is added under an inactive parent, so its Awake is put off. Switching the object's
// own flag off and on makes no call either; the first time it is active in the hierarchy, Awake
// and OnEnable run together.
TEST_F(HierarchyTest, ChildOfAnInactiveParentDoesNotWakeWhenSwitchedOnItself) {
    parent.SetActive(false);
    GameObject& late = world.CreateGameObject("L", &parent.transform());
    late.AddComponent<Recorder>();
    late.SetActive(false);
    late.SetActive(true);
    EXPECT_EQ(Only({"L."}), Log{});
    EXPECT_TRUE(late.activeSelf());
    EXPECT_FALSE(late.activeInHierarchy());
    parent.SetActive(true);
    EXPECT_EQ(Only({"L."}), (Log{"L.Awake", "L.OnEnable"}));
}

// A change of parent is a change of activation: the moved child and its subtree get OnDisable at
// once, though nobody touched their own flags.
TEST_F(HierarchyTest, ReparentingAnActiveChildUnderAnInactiveParentDeactivatesIt) {
    GameObject& shelf = Make("Shelf").gameObject();
    shelf.SetActive(false);
    log.clear();
    child.transform().SetParent(&shelf.transform());
    EXPECT_EQ(log, (Log{"C.OnDisable", "G.OnDisable"}));
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());

    log.clear();
    // With no parent the child is a root again and depends only on its own flag, which stayed on.
    child.transform().SetParent(nullptr);
    EXPECT_EQ(log, (Log{"C.OnEnable", "G.OnEnable"}));
    EXPECT_TRUE(grandchild.activeInHierarchy());
}

// P updates before C and G, so switching C off in P.Update takes away their Update and LateUpdate.
// Their FixedUpdate had already run earlier in the frame.
TEST_F(HierarchyTest, ObjectDeactivatedDuringUpdateGetsNoFurtherCallsThatFrame) {
    // This first frame takes the Start calls out of the way.
    world.Frame(kStep);
    log.clear();
    Once("P.Update", [&](Component&) { child.SetActive(false); });
    world.Frame(kStep);
    EXPECT_EQ(Only({"C.", "G."}), (Log{"C.FixedUpdate", "G.FixedUpdate", "C.OnDisable", "G.OnDisable"}));
}

// Three frames run, the middle one with the tree inactive: that gives two Updates for G but one
// Start.
TEST_F(HierarchyTest, OnlyTheFirstActivationStartsAComponent) {
    world.Frame(kStep);
    parent.SetActive(false);
    world.Frame(kStep);
    parent.SetActive(true);
    world.Frame(kStep);
    EXPECT_EQ(Only({"G.Start"}).size(), 1u);
    EXPECT_EQ(Only({"G.Update"}).size(), 2u);
}

TEST_F(HierarchyTest, PathsAndChildLookUps) {
    EXPECT_EQ(grandchild.Path(), "P/C/G");
    // Find follows a path down from the transform, so "C/G" reaches the grandchild, while "G"
    // alone fails because it is not a direct child of P.
    EXPECT_EQ(parent.transform().Find("C/G"), &grandchild.transform());
    EXPECT_EQ(parent.transform().Find("G"), nullptr);
    EXPECT_EQ(parent.transform().Find(""), &parent.transform());
    EXPECT_TRUE(grandchild.transform().IsChildOf(parent.transform()));
    EXPECT_FALSE(parent.transform().IsChildOf(grandchild.transform()));
    EXPECT_EQ(grandchild.transform().root(), &parent.transform());
    // The search begins at the object itself: it finds G's own Recorder before C's.
    EXPECT_EQ(grandchild.GetComponentInParent<Recorder>()->Label(), "G");

    Marker& deep = grandchild.AddComponent<Marker>();
    EXPECT_EQ(parent.GetComponentInChildren<Marker>(), &deep);
    // With the child off, the look-ups pass over its subtree unless told to include inactive
    // objects: one Recorder (P's) without the flag, and P, C, G and the Marker with it.
    child.SetActive(false);
    EXPECT_EQ(parent.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(parent.GetComponentInChildren<Marker>(true), &deep);
    EXPECT_EQ(parent.GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(parent.GetComponentsInChildren<Recorder>(true).size(), 4u);  // Marker is a Recorder
}

// The children start as C, Second, Third. Moving Third to 0 shifts the others up by one: Third, C,
// Second.
TEST_F(HierarchyTest, SiblingOrderCanBeChanged) {
    GameObject& second = world.CreateGameObject("Second", &parent.transform());
    GameObject& third = world.CreateGameObject("Third", &parent.transform());
    EXPECT_EQ(third.transform().GetSiblingIndex(), 2u);
    third.transform().SetSiblingIndex(0);
    EXPECT_EQ(parent.transform().GetChild(0), &third.transform());
    EXPECT_EQ(parent.transform().GetChild(1), &child.transform());
    EXPECT_EQ(parent.transform().GetChild(2), &second.transform());
    second.transform().SetSiblingIndex(99);  // past the end: last
    EXPECT_EQ(second.transform().GetSiblingIndex(), 2u);
    // With three children the valid indices are 0 to 2. SetSiblingIndex accepts a number past the
    // end, GetChild throws on it.
    EXPECT_THROW(parent.transform().GetChild(3), std::out_of_range);
}

}  // namespace
}  // namespace ew::test
