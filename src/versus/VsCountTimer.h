#pragma once
// A stand-alone count-down display: from timeLimit (4 s) it shows 3, 2, 1 in timerText, one
// physics step at a time, and hides vsCountUI once less than a second is left.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"

namespace ew {

class Text;

class VsCountTimer : public Component {
public:
    float timeLimit = 4.0f;
    short timeLeft = 0;
    Handle<GameObject> vsCountUI;
    Handle<Text> timerText;

    static void DescribeFields(FieldList<VsCountTimer>& f);

    void CountDown();
    void FixedUpdate() override;
};

}  // namespace ew
