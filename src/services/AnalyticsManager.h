#pragma once
// The one way every analytics event leaves the game: AnalyticsEventRegister with the event's token.
// Events are recorded in the order they were sent, for the scenario report and tests; when the
// manager is given an analytics client, each event is also queued there for the server. Headless
// runs leave the client out and need no server.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineSystem.h"

namespace ew {

class AnalyticsClient;

class AnalyticsManager : public EngineSystem {
public:
    AnalyticsManager() = default;
    // The client must outlive the manager.
    explicit AnalyticsManager(AnalyticsClient* client) : client_(client) {}

    void AnalyticsEventRegister(std::string_view eventCode);
    // Every token sent so far, oldest first.
    const std::vector<std::string>& Sent() const { return sent_; }

private:
    AnalyticsClient* client_ = nullptr;
    std::vector<std::string> sent_;
};

}  // namespace ew
