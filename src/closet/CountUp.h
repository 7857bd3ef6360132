#pragma once
// A result number that counts up to what its label shows: tagged "SUM", it counts from 0 with a tick
// every 0.1 s and the result sound each time it is shown; ManualCountUp(now) counts from now with
// sounds. The count itself is the CoinCount on the same object; a label that shows no integer
// (a leading plus sign is taken) does not count.
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"

namespace ew {

class CoinCount;
class Text;

class CountUp : public Component {
public:
    int nowNumber = 0;
    int updateNumber = 0;
    bool comp = false;  // the count has finished

    void ManualCountUp(int now);
    // The integer a label shows, with an optional leading '+'; nothing otherwise.
    static std::optional<int> ShownNumber(const std::string& text);

    static void DescribeFields(FieldList<CountUp>& f);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void CountFrom(int now, bool withSounds);

    Handle<Text> text_;
    Handle<CoinCount> count_;
    bool counting_ = false;
    bool seenCounting_ = false;
};

}  // namespace ew
