/*
 * Compares the saved stage count with sceneSeparate once, in Start, and leaves the button either
 * open or locked. A locked button gets its own click listener, so each tap runs LockedTap, which
 * restarts the shake and the hint. RestoreHint then puts the old hint text back after
 * kHintSeconds, with hintShown_ deciding which of several waiting sequences may do it.
 */
#include "menu/MenuButton.h"

#include "menu/MenuNumber.h"
#include "foundation/SaveConst.h"
#include "foundation/SaveData.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace ew {

void MenuButton::DescribeFields(FieldList<MenuButton>& f) {
    f.Field("sceneSeparate", &MenuButton::sceneSeparate)
        .Field("lockImg", &MenuButton::lockImg)
        .Field("nowNum", &MenuButton::nowNum)
        .Field("endNum", &MenuButton::endNum)
        .Field("info1", &MenuButton::info1)
        .Field("info2", &MenuButton::info2)
        .Field("progressBar", &MenuButton::progressBar)
        .Field("hintText", &MenuButton::hintText);
}

namespace {
constexpr float kShakeScale = 1.12f;
constexpr float kShakeSeconds = 0.08f;
}  // namespace

void MenuButton::Start() {
    const int reached = SaveData::Of(world()).GetInt(SaveConst::KEY_REACH_STAGE, 0);
    // Reaching the count exactly opens the button: with sceneSeparate 20, reached 20 is open and
    // 19 is locked. An open button never sets locked_ or adds the listener.
    if (reached >= sceneSeparate) {
        if (GameObject* lock = lockImg.Get()) lock->SetActive(false);
        return;
    }
    locked_ = true;
    // The button and this component live on one object, so the handler never outlives it.
    if (auto* button = gameObject().GetComponent<Button>()) button->AddListener([this] { LockedTap(); });
    if (Text* t = info1.Get()) t->text = "LV";
    if (Text* t = info2.Get()) t->text = "CLEAR";
    if (Text* t = nowNum.Get()) t->text = ThreeDigits(reached);
    if (Text* t = endNum.Get()) t->text = ThreeDigits(sceneSeparate);
    // reached < sceneSeparate here, so sceneSeparate is positive whenever reached is not negative.
    if (Slider* bar = progressBar.Get(); bar && sceneSeparate > 0)
        bar->SetNormalizedValue(static_cast<float>(reached) / static_cast<float>(sceneSeparate));
}

void MenuButton::LockedTap() {
    if (!locked_) return;
    GameObject* lock = lockImg.Get();
    auto* tweens = world().GetSystem<TweenManager>();
    if (lock && tweens) {
        // A tap in mid-shake would leave the lock enlarged, so the old tween is killed and the
        // scale reset before a new one starts.
        shake_.Kill();
        lock->transform().SetLocalScale({1, 1, 1});
        shake_ = tweens->Sequence();
        shake_.Append(tweens->Scale(lock->transform(), kShakeScale, kShakeSeconds))
            .Append(tweens->Scale(lock->transform(), 1.0f, kShakeSeconds))
            .SetLoops(2);
    }
    if (Text* hint = hintText.Get()) {
        // During a repeated tap the text is already the hint line; saving it would make
        // RestoreHint put back the hint itself.
        if (hint->text != HintLine()) hintRestore_ = hint->text;
        hint->text = HintLine();
        StartSequence(RestoreHint(++hintShown_));
    }
}

std::string MenuButton::HintLine() const {
    return "CLEAR " + std::to_string(sceneSeparate) + (sceneSeparate == 1 ? " STAGE" : " STAGES");
}

Task MenuButton::RestoreHint(int shown) {
    co_await Seconds(kHintSeconds);
    if (shown != hintShown_) co_return;  // a later tap shows the hint for longer
    if (Text* hint = hintText.Get()) hint->text = hintRestore_;
}

}  // namespace ew
