/*
 * Runs a number on a text label from one value to another over a fixed time, with optional ticking
 * sounds and a closing one. Each start raises generation_ and passes the new value to its
 * sequence; a sequence that finds a different value after a wait ends itself, so the latest count
 * owns the label.
 */
#include "classic/CoinCount.h"

#include <cmath>

#include "audio/AudioManager.h"
#include "foundation/ClassicConst.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Text.h"

namespace ew {
namespace {

constexpr float kTickSeconds = 0.1f;

}  // namespace

void CoinCount::DescribeFields(FieldList<CoinCount>& f) {
    f.Field("prefix", &CoinCount::prefix).Field("withSounds", &CoinCount::withSounds);
}

void CoinCount::Awake() {
    text_ = gameObject().GetComponent<Text>();
}

void CoinCount::CountMove(int nowNumber, int updateNumber) {
    StartSequence(Count(nowNumber, updateNumber, 0, ++generation_));
}

void CoinCount::CountMoveDelay(int nowNumber, int updateNumber) {
    StartSequence(Count(nowNumber, updateNumber, kDelaySeconds, ++generation_));
}

void CoinCount::Show(const std::string& text) {
    if (Text* t = text_.Get()) t->text = text;
}

Task CoinCount::Count(int nowNumber, int updateNumber, float delay, int generation) {
    if (delay > 0) co_await Seconds(delay);
    if (generation != generation_) co_return;
    // Set before Ticks is started, because its loop ends as soon as counting_ is false.
    counting_ = true;
    if (withSounds) StartSequence(Ticks(generation));
    const double start = world().time().time();
    for (;;) {
        const float t = static_cast<float>((world().time().time() - start) / kCountSeconds);
        if (t >= 1) break;
        const float eased = EaseValue(Ease::Default, t);
        // Halfway in eased terms, a count from 100 to 200 shows 150. The prefix is left off until
        // the final text.
        Show(std::to_string(static_cast<int>(std::lround(nowNumber + (updateNumber - nowNumber) * eased))));
        co_await NextFrame();
        // A newer count has taken the label over.
        if (generation != generation_) co_return;
    }
    // The loop ends without drawing t = 1, so the exact end value is written here.
    Show(prefix + std::to_string(updateNumber));
    counting_ = false;
    if (withSounds)
        if (AudioManager* audio = AudioManager::Instance(world()))
            audio->PlaySE(ClassicConst::RESULT_SE, ClassicConst::RESULT_SE_VOLUME, 0);
}

Task CoinCount::Ticks(int generation) {
    // Both tests are needed: counting_ ends the ticks of a finished count, but a newer count may
    // have set it again, and then only the generation stops the old ticks.
    while (counting_ && generation == generation_) {
        if (AudioManager* audio = AudioManager::Instance(world()))
            audio->PlaySE(ClassicConst::COUNTUP_SE, ClassicConst::COUNTUP_SE_VOLUME, 0);
        co_await Seconds(kTickSeconds);
    }
}

}  // namespace ew
