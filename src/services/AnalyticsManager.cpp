#include "services/AnalyticsManager.h"

#include <cstdio>
#include <exception>

#include "platform/cloud/AnalyticsClient.h"

namespace ew {

void AnalyticsManager::AnalyticsEventRegister(std::string_view eventCode) {
    sent_.emplace_back(eventCode);
    if (!client_) return;
    try {
        client_->Queue(eventCode);
    } catch (const std::exception& e) {
        // Failures are the analytics service's concern, never the game's.
        std::fprintf(stderr, "analytics: event not queued: %s\n", e.what());
    }
}

}  // namespace ew
