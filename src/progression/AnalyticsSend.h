#pragma once
// Sends one analytics event through the world's AnalyticsManager; a world without one (a bare test
// world) records nothing rather than adding a system in the middle of a frame.
#include <string_view>

#include "platform/core/World.h"
#include "services/AnalyticsManager.h"

namespace ew {

inline void SendAnalyticsEvent(World& world, std::string_view token) {
    if (auto* analytics = world.GetSystem<AnalyticsManager>()) analytics->AnalyticsEventRegister(token);
}

}  // namespace ew
