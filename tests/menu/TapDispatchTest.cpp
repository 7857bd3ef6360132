/*
 * Checks what a tap on a stage object sets off, with the object's tag deciding it. TapObjCheck
 * first calls the object's fire targets, if the tag asks for it, and then, for some tags, tints
 * the parts over a set time and removes the object at the end. The tests build tagged blocks with
 * a coloured part, send them a tap and count frames of a sixtieth of a second to look at the
 * middle and the end of the tint. The last test follows a different component, the pulsing tap
 * prompt, which runs while its object is shown.
 */
#include <gtest/gtest.h>

#include "MenuWorld.h"
#include "classic/TapAnimation.h"
#include "classic/TapManager.h"
#include "foundation/FireTarget.h"
#include "platform/render/MeshRenderer.h"

namespace ew::test {
namespace {

// Stands in for a stage object's reaction to fire: writes down each call with the colour the
// object had at that moment.
class RecordingFireTarget : public Component, public FireTarget {
public:
    struct Call {
        std::optional<Vec3> tapPoint;
        Color colorThen;
    };
    void CatchFire(std::optional<Vec3> tapPoint) override {
        // Looks below the object too, since a block's colour sits on its part. Without a renderer
        // the default colour is noted.
        auto* part = gameObject().GetComponentInChildren<MeshRenderer>();
        calls.push_back({tapPoint, part ? part->material().color : Color{}});
    }
    std::vector<Call> calls;
};

class TapDispatchTest : public MenuWorld {
protected:
    void SetUp() override { taps = &Make("TapManager").AddComponent<TapManager>(); }

    // A stage object as a model builds it: the tagged object with a coloured part below it.
    GameObject& MakeBlock(const std::string& tag, Color color) {
        GameObject& block = Make("Block");
        block.tag = tag;
        Make("Part", &block).AddComponent<MeshRenderer>().color = color;
        return block;
    }
    static Color ColorOf(const GameObject& block) {
        return block.transform().GetChild(0)->gameObject().GetComponent<MeshRenderer>()->material().color;
    }
    void Tap(GameObject& block) { taps->TapObjCheck(block, block.tag, Vec3{0, 1, 0}); }

    TapManager* taps = nullptr;
};

TEST_F(TapDispatchTest, TheTableSaysWhetherTheFireTargetIsCalledAndWithWhichPoint) {
    enum class Expect { NotCalled, WithoutPoint, WithTapPoint };
    struct Case {
        const char* tag;
        Expect call;
        bool removed;  // tinted and removed by the dispatcher
    };
    // Only InteriorCanFire hands the tap point on. Rocket, FirePlace and Candle call the target
    // but leave the object as it is, and tags match by case, so candle does nothing.
    const Case cases[] = {{"FireBlock", Expect::NotCalled, true},
                          {"IceBlock", Expect::NotCalled, true},
                          {"FireBlockSpread", Expect::WithoutPoint, true},
                          {"InteriorCanFire", Expect::WithTapPoint, true},
                          {"Bomb", Expect::WithoutPoint, true},
                          {"Rocket", Expect::WithoutPoint, false},
                          {"FirePlace", Expect::WithoutPoint, false},
                          {"Candle", Expect::WithoutPoint, false},
                          {"Untagged", Expect::NotCalled, false},
                          {"candle", Expect::NotCalled, false}};
    const Color from{0.2f, 0.4f, 0.6f, 1};
    const Vec3 point{1.5f, 2.5f, -0.5f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        GameObject& block = MakeBlock(c.tag, from);
        auto& target = block.AddComponent<RecordingFireTarget>();
        // The handle turns empty once the object is destroyed, where the plain reference would
        // dangle; the recorded calls are read before the frames run for the same reason.
        Handle<GameObject> handle(&block);
        taps->TapObjCheck(block, block.tag, point);
        if (c.call == Expect::NotCalled) {
            EXPECT_TRUE(target.calls.empty());
        } else {
            ASSERT_EQ(target.calls.size(), 1u);
            // Called before the tint has begun.
            EXPECT_EQ(target.calls[0].colorThen, from);
            if (c.call == Expect::WithTapPoint) {
                EXPECT_EQ(target.calls[0].tapPoint, std::optional<Vec3>(point));
            } else {
                EXPECT_FALSE(target.calls[0].tapPoint.has_value());
            }
        }
        RunFrames(130);  // past the longest tint
        EXPECT_EQ(!handle, c.removed);
        if (GameObject* left = handle.Get()) {
            EXPECT_EQ(ColorOf(*left), from);
            world->Destroy(*left);
        }
        RunFrames(1);
    }
}

TEST_F(TapDispatchTest, SpreadingFireCallsWithoutAPointAndEveryFireTargetOfTheObjectItselfHearsIt) {
    GameObject& chair = MakeBlock("InteriorCanFire", {1, 1, 1, 1});
    auto& first = chair.AddComponent<RecordingFireTarget>();
    auto& second = chair.AddComponent<RecordingFireTarget>();
    // A part below the tapped object is not the object: its own reaction is not called.
    auto& onPart = chair.transform().GetChild(0)->gameObject().AddComponent<RecordingFireTarget>();
    // The tag that gets the tap point in the table above still gets none when the caller has none
    // to give.
    taps->TapObjCheck(chair, chair.tag, std::nullopt);
    ASSERT_EQ(first.calls.size(), 1u);
    ASSERT_EQ(second.calls.size(), 1u);
    EXPECT_FALSE(first.calls[0].tapPoint.has_value());
    EXPECT_FALSE(second.calls[0].tapPoint.has_value());
    EXPECT_TRUE(onPart.calls.empty());
}

void ExpectColorNear(Color actual, Color expected, float tolerance = 0.02f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_FLOAT_EQ(actual.a, expected.a);
}

TEST_F(TapDispatchTest, TappedObjectsTintTowardsTheirColourAndGoAtTheirTime) {
    struct Case {
        const char* tag;
        Color to;
        float seconds;
    };
    // Alpha starts at 0.5 while the target colours have 1, so a tint that touched alpha would
    // show.
    const Color from{0.8f, 0.6f, 0.4f, 0.5f};
    const Case cases[] = {{"FireBlock", {0, 0, 0, 1}, 1.0f},
                          {"IceBlock", {0, 0, 0, 1}, 1.0f},
                          {"FireBlockSpread", {0, 0, 0, 1}, 1.5f},
                          {"InteriorCanFire", {0, 0, 0, 1}, 1.5f},
                          {"Bomb", {1, 0, 0, 1}, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        GameObject& block = MakeBlock(c.tag, from);
        Handle<GameObject> handle(&block);
        Tap(block);
        // Adding 0.5 rounds to the nearest frame: 1, 1.5 and 2 seconds give 60, 90 and 120 frames.
        // For FireBlock red is then 0.8 / 2 = 0.4 after 30 frames, and one frame moves it by about
        // 0.013, within the tolerance of 0.02.
        const int frames = static_cast<int>(c.seconds * 60 + 0.5f);
        RunFrames(frames / 2);
        ASSERT_TRUE(handle);
        // Halfway in time, halfway in colour; the alpha stays as it was.
        ExpectColorNear(ColorOf(block),
                        {(from.r + c.to.r) / 2, (from.g + c.to.g) / 2, (from.b + c.to.b) / 2, from.a});
        // Stops two frames short of the end, where about 2 / 60 of the way is left at most, some
        // 0.027 for red from 0.8; the four frames after it pass the end by two.
        RunFrames(frames / 2 - 2);
        ASSERT_TRUE(handle);
        ExpectColorNear(ColorOf(block), {c.to.r, c.to.g, c.to.b, from.a}, 0.05f);
        RunFrames(4);
        EXPECT_FALSE(handle);
    }
}

TEST_F(TapDispatchTest, OtherTagsChangeNothing) {
    const Color from{0.3f, 0.7f, 0.2f, 1};
    for (const char* tag : {"Untagged", "Rocket", "FirePlace", "Candle", "fireblock", "Stage", ""}) {
        SCOPED_TRACE(tag);
        GameObject& block = MakeBlock(tag, from);
        Handle<GameObject> handle(&block);
        Tap(block);
        RunFrames(150);
        ASSERT_TRUE(handle);
        EXPECT_EQ(ColorOf(block), from);
        world->Destroy(block);
    }
}

TEST_F(TapDispatchTest, EveryPartTintsFromItsOwnColourAndOthersKeepTheirMaterial) {
    GameObject& block = MakeBlock("FireBlock", {1, 1, 1, 1});
    auto& second = Make("Second part", &block).AddComponent<MeshRenderer>();
    second.color = {0, 0, 1, 1};
    // Has the same tag and colour but gets no tap, so it would change too if the blocks shared one
    // material.
    GameObject& neighbour = MakeBlock("FireBlock", {1, 1, 1, 1});
    taps->TapObjCheck(block, "FireBlock", std::nullopt);  // fire spread brings no position
    RunFrames(30);
    ExpectColorNear(ColorOf(block), {0.5f, 0.5f, 0.5f, 1});
    ExpectColorNear(second.material().color, {0, 0, 0.5f, 1});
    EXPECT_EQ(ColorOf(neighbour), (Color{1, 1, 1, 1}));
}

TEST_F(TapDispatchTest, TheTintHoldsWhileGameTimeStands) {
    GameObject& bomb = MakeBlock("Bomb", {0, 0, 1, 1});
    Handle<GameObject> handle(&bomb);
    Tap(bomb);
    RunFrames(30);
    const Color held = ColorOf(bomb);
    world->time().SetTimeScale(0);
    RunFrames(300);
    ASSERT_TRUE(handle);
    EXPECT_EQ(ColorOf(bomb), held);
    world->time().SetTimeScale(1);
    // 30 frames ran before the stop, so 92 more make 122, just past the bomb's 120. The 300 frames
    // in between do not count.
    RunFrames(92);
    EXPECT_FALSE(handle);
}

TEST_F(TapDispatchTest, TwoTapsOnOneObjectRemoveItWhenTheFirstEnds) {
    GameObject& block = MakeBlock("FireBlockSpread", {1, 1, 1, 1});
    Handle<GameObject> handle(&block);
    Tap(block);
    RunFrames(30);
    Tap(block);
    // The first tap's 90 frames are over after 30 + 62 = 92, while the second's would last until
    // frame 120.
    RunFrames(62);
    EXPECT_FALSE(handle);
    RunFrames(40);  // the second sequence ends on an object that is gone
}

TEST_F(TapDispatchTest, ThePromptPulsesWhileShownAndRestsAtTwiceItsSizeWhenHidden) {
    GameObject& prompt = Make("TapStartUI");
    // Hidden while the component is added, so the pulse begins with the showing below.
    prompt.SetActive(false);
    prompt.AddComponent<TapAnimation>();
    prompt.SetActive(true);
    RunFrames(30);
    const float half = prompt.transform().localScale().x;
    EXPECT_GT(half, 1.05f);
    EXPECT_LT(half, 1.45f);
    RunFrames(30);
    EXPECT_NEAR(prompt.transform().localScale().x, 1.5f, 0.02f);
    RunFrames(60);  // and back again
    EXPECT_NEAR(prompt.transform().localScale().x, 1.0f, 0.02f);
    EXPECT_NEAR(prompt.transform().localScale().y, 1.0f, 0.02f);
    prompt.SetActive(false);
    // Checked with no frame in between: hiding itself sets the size, and the 30 frames after it
    // show that no pulse goes on.
    EXPECT_EQ(prompt.transform().localScale(), (Vec3{2, 2, 2}));
    RunFrames(30);
    EXPECT_EQ(prompt.transform().localScale(), (Vec3{2, 2, 2}));
    prompt.SetActive(true);
    RunFrames(60);
    // The same size as 60 frames after the first showing, so the pulse starts over from 1 and not
    // from the resting 2.
    EXPECT_NEAR(prompt.transform().localScale().x, 1.5f, 0.02f);
}

}  // namespace
}  // namespace ew::test
