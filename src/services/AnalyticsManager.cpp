#include "services/AnalyticsManager.h"

namespace ew {

void AnalyticsManager::AnalyticsEventRegister(std::string_view eventCode) {
    sent_.emplace_back(eventCode);
}

}  // namespace ew
