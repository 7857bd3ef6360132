#pragma once
// The one way every analytics event leaves the game: AnalyticsEventRegister with the event's token.
// For now the events are recorded in the order they were sent, for the scenario report and tests.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineSystem.h"

namespace ew {

class AnalyticsManager : public EngineSystem {
public:
    void AnalyticsEventRegister(std::string_view eventCode);
    // Every token sent so far, oldest first.
    const std::vector<std::string>& Sent() const { return sent_; }

private:
    std::vector<std::string> sent_;
};

}  // namespace ew
