/*
 * Counts a label from a start number to the number its own text shows, leaving the counting to the
 * CoinCount on the same object. CountFrom starts it, and Update watches for its end and sets comp.
 * An object tagged SUM starts from 0 when enabled; others wait for ManualCountUp.
 */
#include "closet/CountUp.h"

#include <charconv>

#include "classic/CoinCount.h"
#include "foundation/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace ew {

void CountUp::DescribeFields(FieldList<CountUp>& f) {
    f.Field("nowNumber", &CountUp::nowNumber).Field("updateNumber", &CountUp::updateNumber);
}

// "120" and "+120" give 120; an empty text, "+", "-5", "+-5", "12a" and a number too large for int
// give nothing.
std::optional<int> CountUp::ShownNumber(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') ++first;
    if (first == last || *first == '-' || *first == '+') return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc{} || end != last) return std::nullopt;
    return value;
}

void CountUp::Awake() {
    text_ = gameObject().GetComponent<Text>();
    count_ = gameObject().GetComponent<CoinCount>();
}

void CountUp::OnEnable() {
    // 1.
    comp = false;
    if (gameObject().tag == Tag::SUM) CountFrom(0, true);
}

void CountUp::ManualCountUp(int now) {
    CountFrom(now, true);
}

void CountUp::CountFrom(int now, bool withSounds) {
    Text* text = text_.Get();
    CoinCount* count = count_.Get();
    if (!text || !count) return;
    // 2.
    const std::optional<int> target = ShownNumber(text->text);
    if (!target) return;
    // Taken before the text is overwritten: "+50" counted from 0 keeps 50 here while the label
    // shows "0".
    updateNumber = *target;
    nowNumber = now;
    text->text = std::to_string(now);
    // 3.-5.
    comp = false;
    count->prefix.clear();
    count->withSounds = withSounds;
    count->CountMove(now, updateNumber);
    counting_ = true;
    seenCounting_ = false;
}

void CountUp::Update() {
    if (!counting_) return;
    CoinCount* count = count_.Get();
    // The count's sequence may begin a frame after it was asked for.
    if (count && count->Counting()) {
        seenCounting_ = true;
        return;
    }
    // Counting() is false both before the start and after the end; seenCounting_ tells them apart.
    if (count && !seenCounting_) return;
    counting_ = false;
    nowNumber = updateNumber;
    comp = true;
}

}  // namespace ew
