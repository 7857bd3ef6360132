/*
 * Drives buttons, sliders and a text field with simulated pointer and keyboard input, and checks
 * their values, focus and listener calls. The controls hang under one canvas made by the fixture,
 * and the listeners write into counters or lists that the tests read back. Pointer positions are
 * screen pixels with y counted from the top, while controls are placed with y counted from the
 * bottom. The two agree at y 960, the middle of the 1920 pixel screen, where most controls sit.
 */
#include <cmath>

#include "UiFixture.h"

namespace ew::test {
namespace {

class ControlsTest : public UiTest {
protected:
    ControlsTest() : canvas(MakeCanvas()) {}
    // Counts the clicks of a new button.
    Button& CountedButton(const std::string& name, Vec2 center, int& clicks) {
        Button& b = MakeButton(canvas, name, center, {200, 100});
        // The listener keeps a reference to the caller's counter, so that variable has to outlive
        // every click on the button.
        b.AddListener([&clicks] { ++clicks; });
        return b;
    }

    GameObject& canvas;
};

TEST_F(ControlsTest, PressAndReleaseOnTheSameButtonIsAClick) {
    int a = 0, b = 0;
    Button& left = CountedButton("A", {300, 960}, a);
    CountedButton("B", {800, 960}, b);
    const Vec2 onA = CenterOf(left.gameObject());
    const Vec2 onB{800, 960};

    Down(onA);
    EXPECT_EQ(a, 0) << "a press alone is no click";
    Up(onA);
    EXPECT_EQ(a, 1);

    Down(onA);
    Up(onB);
    Down(onB);  // pressed on B after the pointer left A: a fresh press
    EXPECT_EQ(a, 1) << "pressed on A, released on B";
    EXPECT_EQ(b, 0);
    Up(onB);
    EXPECT_EQ(b, 1);

    // Leaving the button does not cancel the press. What counts is where the press began and where
    // it ended: y 1500 is far outside the button's 910..1010, yet the release back on A still
    // clicks.
    Down(onA);
    Move({300, 1500});  // slides off and back before the release
    Move(onA);
    Up(onA);
    EXPECT_EQ(a, 2);

    Down({540, 300});  // empty space, then released over A
    Up(onA);
    EXPECT_EQ(a, 2);
}

TEST_F(ControlsTest, ADisabledButtonIgnoresClicksButStillCoversWhatIsBehind) {
    int behind = 0, front = 0;
    CountedButton("Behind", {540, 960}, behind);
    Button& cover = CountedButton("Front", {540, 960}, front);
    // Both buttons have the same place and size, and Front is the later sibling, so it takes the
    // hit. Being disabled stops its own click but does not pass the tap on to Behind.
    cover.interactable = false;
    Tap({540, 960});
    EXPECT_EQ(front, 0);
    EXPECT_EQ(behind, 0);
    cover.Press();
    EXPECT_EQ(front, 0) << "Press from code honours interactable too";

    cover.interactable = true;
    Tap({540, 960});
    EXPECT_EQ(front, 1);
    cover.gameObject().SetActive(false);
    Tap({540, 960});
    EXPECT_EQ(behind, 1) << "a hidden button lets the pointer through";
}

TEST_F(ControlsTest, AButtonHiddenBetweenPressAndReleaseIsNotClicked) {
    int clicks = 0;
    Button& b = CountedButton("B", {540, 960}, clicks);
    Down({540, 960});
    b.gameObject().SetActive(false);
    Up({540, 960});
    // The button is shown again before the count is read, so a click that was merely postponed
    // would be noticed too.
    b.gameObject().SetActive(true);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ControlsTest, SliderClampsAndRoundsAndNotifiesOnlyOnChange) {
    Slider& s = MakeImage(canvas, "Slider", {540, 960}, {1000, 50}).AddComponent<Slider>();
    std::vector<float> seen;
    s.AddListener([&seen](float v) { seen.push_back(v); });
    struct Case {
        float min, max;
        bool whole;
        float set, expected;
    };
    // A half rounds up: 4.5 gives 5, where rounding to even would give 4. NaN compares false with
    // both bounds and would slip through a plain clamp, so it is expected to become the minimum,
    // -5.
    const Case cases[] = {
        {0, 10, false, 4.25f, 4.25f}, {0, 10, false, -3, 0},   {0, 10, false, 12, 10},
        {0, 10, true, 4.5f, 5},       {0, 10, true, 4.49f, 4}, {0, 10, true, 99, 10},
        {-5, 5, false, NAN, -5},      {10, 0, false, 7, 7},  // a reversed range is put right
        {0.5f, 3.5f, true, 0.6f, 1},                         // whole numbers: the range shrinks to 1..3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.min << ".." << c.max << (c.whole ? " whole" : "") << " set " << c.set);
        // One slider serves all cases, so each sets its mode, range and value anew. The mode comes
        // first so that the range and the value are both applied under it.
        s.wholeNumbers = c.whole;
        s.SetRange(c.min, c.max);
        s.SetValue(c.set);
        EXPECT_FLOAT_EQ(s.value(), c.expected);
    }
    // The table's own calls are dropped. It leaves the value at 1, which 0..10 still contains, so
    // the new range reports nothing. The first SetValue(3) is then the one change that notifies.
    seen.clear();
    s.SetRange(0, 10);
    s.wholeNumbers = false;
    s.SetValue(3);
    s.SetValue(3);
    s.SetValueWithoutNotify(6);
    EXPECT_EQ(seen, std::vector<float>{3}) << "no call for an unchanged value or without notify";
}

TEST_F(ControlsTest, DraggingASliderMovesItsValueAndFill) {
    GameObject& go = MakeImage(canvas, "Slider", {540, 960}, {1000, 50});  // pixels x 40..1040
    GameObject& fill = MakeImage(go, "Fill", {500, 25}, {0, 0});
    auto& fillRect = *fill.GetComponent<RectTransform>();
    Slider& s = go.AddComponent<Slider>();
    s.fillRect = &fillRect;
    s.SetRange(0, 100);
    s.wholeNumbers = true;

    // The bar starts at x 40 and is 1000 wide, so 290 gives (290 - 40) / 1000 = 0.25, which is 25
    // in the range 0..100. In the same way 790 gives 75.
    Down({290, 960});  // a quarter along
    EXPECT_FLOAT_EQ(s.value(), 25);
    Move({1500, 960});  // past the end clamps
    EXPECT_FLOAT_EQ(s.value(), 100);
    Move({790, 960});
    Up({790, 960});
    EXPECT_FLOAT_EQ(s.value(), 75);
    EXPECT_FLOAT_EQ(fillRect.anchorMax.x, 0.75f);

    s.interactable = false;
    // The left end would set the value to 0 if the slider still listened.
    Down({40, 960});
    Up({40, 960});
    EXPECT_FLOAT_EQ(s.value(), 75) << "a non-interactable slider (a progress bar) ignores the pointer";
}

TEST_F(ControlsTest, ASlidersHandleIsGrabbedWhereItReachesPastEitherEnd) {
    GameObject& go = MakeImage(canvas, "Slider", {540, 960}, {800, 60});  // pixels x 140..940
    GameObject& handle = MakeImage(go, "Handle", {0, 30}, {80, 100});
    // Raycasts skip the handle, so a press beyond the bar can only count if the slider itself
    // takes its handleRect into account.
    handle.GetComponent<UiImage>()->raycastTarget = false;  // as scene data draws handles
    Slider& s = go.AddComponent<Slider>();
    s.handleRect = handle.GetComponent<RectTransform>();
    s.SetRange(0, 10);
    s.wholeNumbers = true;
    // Sets the value first because that places the handle, then presses and drags to the middle. A
    // caught press ends at (540 - 140) / 800 of the range, which is 5; a missed one leaves the
    // value as it was set.
    const auto grab = [&](float value, Vec2 point) {
        s.SetValue(value);
        Down(point);
        Move({540, 960});
        Up({540, 960});
        return s.value();
    };
    // The handle's outer half (and above and below the bar) lies outside the slider's rectangle.
    EXPECT_FLOAT_EQ(grab(10, {970, 960}), 5) << "at the maximum, right of the bar";
    // The bar covers y 930..990 and the handle 910..1010, so y 920 touches the handle alone.
    EXPECT_FLOAT_EQ(grab(10, {935, 920}), 5) << "at the maximum, above the bar";
    EXPECT_FLOAT_EQ(grab(0, {110, 960}), 5) << "at the minimum, left of the bar";
    EXPECT_FLOAT_EQ(grab(10, {110, 960}), 10) << "no handle there: the press misses";

    s.interactable = false;
    EXPECT_FLOAT_EQ(grab(10, {970, 960}), 10) << "a progress bar's handle catches nothing";
}

// Adds a field limited to five characters, with a child label that shows its text, and records
// each finished edit in "ended".
class InputFieldTest : public ControlsTest {
protected:
    InputFieldTest() {
        GameObject& go = MakeImage(canvas, "Name", {540, 1200}, {800, 100});
        GameObject& label = MakeRect(go, "Label", {400, 50}, {800, 100});
        field = &go.AddComponent<InputField>();
        field->textComponent = &label.AddComponent<Text>();
        field->characterLimit = 5;
        field->AddEndEditListener([this](const std::string& t) { ended.push_back(t); });
    }
    Vec2 FieldPoint() const { return CenterOf(field->gameObject()); }

    InputField* field = nullptr;
    std::vector<std::string> ended;
};

TEST_F(InputFieldTest, TypingNeedsTheFocusAndStopsAtTheLimitInCharacters) {
    ui.TypeText("ignored");
    EXPECT_EQ(field->text(), "");
    Tap(FieldPoint());
    ASSERT_TRUE(field->isFocused());
    EXPECT_EQ(ui.focusedField(), field);
    ui.TypeText("h\xC3\xA9l");  // "hél": three characters, four bytes
    // Three characters are in already, so "lo" fits and "!!" is cut off. The result is five
    // characters in six bytes; a limit counted in bytes would have stopped one letter sooner.
    ui.TypeText("lo!!");
    EXPECT_EQ(field->text(), "h\xC3\xA9llo");
    ui.Backspace();
    EXPECT_EQ(field->text(), "h\xC3\xA9ll");
    // From "héll" these three calls remove l, l and then both bytes of é. Removing single bytes
    // would leave a broken UTF-8 sequence behind.
    ui.Backspace();
    ui.Backspace();
    ui.Backspace();
    EXPECT_EQ(field->text(), "h") << "backspace removes a whole character";
    ui.TypeText("a\nb\tc");
    EXPECT_EQ(field->text(), "habc") << "control characters are dropped";
    // The label is compared without a Frame in between, so it has to follow the text at once.
    EXPECT_EQ(field->textComponent->text, field->text());
    field->SetText("abcdefgh");
    EXPECT_EQ(field->text(), "abcde");
}

TEST_F(InputFieldTest, EndOfEditRunsOnceWithTheText) {
    Tap(FieldPoint());
    ui.TypeText("Ann");
    EXPECT_TRUE(ended.empty());
    Tap({540, 300});  // elsewhere
    EXPECT_EQ(ended, std::vector<std::string>{"Ann"});
    EXPECT_FALSE(field->isFocused());
    // The tap elsewhere took the focus away, so this letter reaches no field.
    ui.TypeText("x");
    EXPECT_EQ(field->text(), "Ann");

    Tap(FieldPoint());
    ui.Submit();
    // The first Submit ends the edit and drops the focus, so the second has nothing to end and
    // adds no third "Ann".
    ui.Submit();
    EXPECT_EQ(ended, (std::vector<std::string>{"Ann", "Ann"}));

    Tap(FieldPoint());
    field->gameObject().SetActive(false);
    // Hiding the field does not end the edit by itself. The next frame notices it, reports the
    // text and clears the focus.
    Frame();
    EXPECT_EQ(ended.size(), 3u) << "hiding the field ends the edit at the next frame";
    EXPECT_EQ(ui.focusedField(), nullptr);
    EXPECT_FALSE(field->isFocused());
}

}  // namespace
}  // namespace ew::test
