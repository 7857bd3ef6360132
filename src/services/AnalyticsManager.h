#pragma once
// The one way every analytics event leaves the game: AnalyticsEventRegister with the event's token.
// Events are recorded in the order they were sent, for the scenario report and tests; when the
// manager is given an analytics client, each event is also queued there for the server. Headless
// runs leave the client out and need no server. A manager that owns its client (the game's) tries
// once more to send what is left when it goes, so the events of a short run reach an answering
// server before the process ends; what is not confirmed stays queued for the next run.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineSystem.h"

namespace ew {

class AnalyticsClient;

class AnalyticsManager : public EngineSystem {
public:
    AnalyticsManager();
    // The client must outlive the manager.
    explicit AnalyticsManager(AnalyticsClient* client);
    explicit AnalyticsManager(std::unique_ptr<AnalyticsClient> client);
    AnalyticsManager(const AnalyticsManager&) = delete;
    AnalyticsManager& operator=(const AnalyticsManager&) = delete;
    ~AnalyticsManager() override;

    void AnalyticsEventRegister(std::string_view eventCode);
    // Every token sent so far, oldest first.
    const std::vector<std::string>& Sent() const { return sent_; }

private:
    std::unique_ptr<AnalyticsClient> owned_;
    AnalyticsClient* client_ = nullptr;
    std::vector<std::string> sent_;
};

}  // namespace ew
