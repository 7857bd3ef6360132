#pragma once
// A number label that counts from an old value to a new one instead of jumping: the coin counter
// after a clear and the doubled clear result. Each count shows the start value, moves through the
// whole numbers with the tweens' default ease over one second and ends on the new value, with an
// optional prefix ("+" on a result). A new count replaces one still running.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"

namespace ew {

class Text;

class CoinCount : public Component {
public:
    static constexpr float kCountSeconds = 1.0f;
    static constexpr float kDelaySeconds = 0.7f;

    // Written before the number on the label once a count ends.
    std::string prefix;
    // With sounds: a tick every 0.1 s while counting and the result sound at its end.
    bool withSounds = false;

    void CountMove(int nowNumber, int updateNumber);
    void CountMoveDelay(int nowNumber, int updateNumber);
    bool Counting() const { return counting_; }

    static void DescribeFields(FieldList<CoinCount>& f);

    void Awake() override;

private:
    Task Count(int nowNumber, int updateNumber, float delay, int generation);
    Task Ticks(int generation);
    void Show(const std::string& text);

    Handle<Text> text_;
    int generation_ = 0;
    bool counting_ = false;
};

}  // namespace ew
