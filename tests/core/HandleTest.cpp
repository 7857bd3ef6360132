// Weak handles: they keep reading their object until the end-of-frame destruction, then read empty.
#include "CoreTest.h"

namespace ew::test {
namespace {

using HandleTest = CoreTest;

// Destroy in Update only marks the object. LateUpdate of that same frame still reaches it through
// both handles, and the handles turn empty once Frame has done its end-of-frame destruction.
TEST_F(HandleTest, ObjectAndComponentHandlesReadEmptyOnlyAfterTheEndOfFrameDestruction) {
    Recorder& a = Make("A");
    Handle<GameObject> object(&a.gameObject());
    Handle<Recorder> component(&a);
    bool validInLateUpdate = false;
    bool pendingInLateUpdate = false;
    Once("A.Update", [&](Component&) { world.Destroy(a.gameObject()); });
    Once("A.LateUpdate", [&](Component&) {
        // The state is sampled into bools inside the hook because it exists only during the frame;
        // by the time Frame returns, the handles read empty.
        validInLateUpdate = object && component && object.Get() == &a.gameObject();
        pendingInLateUpdate = object->destroyPending();
    });
    world.Frame(kStep);
    EXPECT_TRUE(validInLateUpdate);
    EXPECT_TRUE(pendingInLateUpdate);
    // The reference a names a destroyed component from here on, so the checks go through the
    // handles alone.
    EXPECT_FALSE(object);
    EXPECT_FALSE(component);
    EXPECT_TRUE(object.Expired());
    EXPECT_EQ(object.Get(), nullptr);
    EXPECT_EQ(component.Get(), nullptr);
}

// Destroy names the parent only. One handle to an object and one to a component, at different
// depths, show that the whole subtree goes at the end of the same frame.
TEST_F(HandleTest, HandleToAChildReadsEmptyOnceItsParentIsDestroyed) {
    Recorder& parent = Make("P");
    Recorder& child = Make("C", &parent.gameObject());
    Recorder& grandchild = Make("G", &child.gameObject());
    Handle<GameObject> childHandle(&child.gameObject());
    Handle<Recorder> grandchildComponent(&grandchild);
    Once("P.Update", [&](Component&) { world.Destroy(parent.gameObject()); });
    world.Frame(kStep);
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(grandchildComponent);
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(HandleTest, ComponentHandleReadsEmptyWhenOnlyTheComponentIsDestroyed) {
    Recorder& a = Make("A");
    Marker& m = a.gameObject().AddComponent<Marker>();
    // Set after AddComponent, which has already run Awake and OnEnable, so those two calls are not
    // among the "M." lines expected below.
    m.label = "M";
    Handle<Marker> marker(&m);
    Handle<GameObject> object(&a.gameObject());
    Once("A.Update", [&](Component&) { world.Destroy(m); });
    world.Frame(kStep);
    EXPECT_FALSE(marker);
    // An ASSERT, because the next lines dereference the handle.
    ASSERT_TRUE(object);
    // The component that is left is the Recorder from Make; GetComponent<Marker> does not accept
    // it, since Marker derives from Recorder and not the other way round.
    EXPECT_EQ(object->components().size(), 1u);
    EXPECT_EQ(object->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(Only({"M."}),
              (Log{"M.Start", "M.FixedUpdate", "M.Update", "M.LateUpdate", "M.OnDisable", "M.OnDestroy"}));
    EXPECT_EQ(calls->removed, 1);
}

// Equality looks at the object read, so two separately made handles to a are equal, and a handle
// can be compared with a raw pointer.
TEST_F(HandleTest, HandlesCompareByTheObjectTheyReadAndConvertToBaseTypes) {
    Recorder& a = Make("A");
    Recorder& b = Make("B");
    Handle<Recorder> ha(&a);
    Handle<Component> base = ha;
    EXPECT_EQ(base.Get(), static_cast<Component*>(&a));
    EXPECT_TRUE(ha == Handle<Recorder>(&a));
    EXPECT_FALSE(ha == Handle<Recorder>(&b));
    EXPECT_TRUE(ha == &a);
    Handle<Recorder> empty;
    Handle<Recorder> null(nullptr);
    EXPECT_FALSE(empty);
    EXPECT_TRUE(empty == null);
    EXPECT_TRUE(empty.Expired());

    Handle<Recorder> hb(&b);
    Once("B.Update", [&](Component&) { world.Destroy(b.gameObject()); });
    world.Frame(kStep);
    // A handle to a destroyed object equals an empty one.
    EXPECT_TRUE(hb == empty);
    // The cast makes this a comparison with a typed Recorder pointer, like the one with &a above.
    EXPECT_TRUE(hb == static_cast<const Recorder*>(nullptr));
}

}  // namespace
}  // namespace ew::test
