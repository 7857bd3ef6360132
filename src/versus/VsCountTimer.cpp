/*
 * Takes the fixed time step off timeLimit, shows the whole seconds that remain and hides the panel
 * when they reach 0.
 */
#include "versus/VsCountTimer.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace ew {

void VsCountTimer::DescribeFields(FieldList<VsCountTimer>& f) {
    f.Field("timeLimit", &VsCountTimer::timeLimit)
        .Field("vsCountUI", &VsCountTimer::vsCountUI)
        .Field("timerText", &VsCountTimer::timerText);
}

void VsCountTimer::CountDown() {
    timeLimit -= static_cast<float>(world().time().fixedDeltaTime());
    // The cast drops the fraction, so 3.98 shows as 3 and 0.98 as 0, the value FixedUpdate
    // compares with.
    timeLeft = static_cast<short>(timeLimit);
    if (Text* t = timerText.Get()) t->text = std::to_string(timeLeft);
}

void VsCountTimer::FixedUpdate() {
    CountDown();
    if (timeLeft == 0)
        if (GameObject* panel = vsCountUI.Get()) panel->SetActive(false);
}

}  // namespace ew
