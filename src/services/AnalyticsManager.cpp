/*
 * Records each event in memory and, when there is a client, queues it there as well. Client errors
 * derived from std::exception end as a line on stderr, so callers need no handling of their own.
 */
#include "services/AnalyticsManager.h"

#include <cstdio>
#include <exception>
#include <utility>

#include "platform/cloud/AnalyticsClient.h"

namespace ew {

AnalyticsManager::AnalyticsManager() = default;
AnalyticsManager::AnalyticsManager(AnalyticsClient* client) : client_(client) {}
// client_ reads owned_, so owned_ must stay declared before it in the class: members are
// initialised in declaration order. A null pointer gives a manager that only records.
AnalyticsManager::AnalyticsManager(std::unique_ptr<AnalyticsClient> client)
    : owned_(std::move(client)), client_(owned_.get()) {}

AnalyticsManager::~AnalyticsManager() {
    // A borrowed client is left to its owner; only an owned one is flushed here.
    if (!owned_) return;
    // An exception that left a destructor would end the program, so it is caught and reported.
    try {
        owned_->SendPending();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "analytics: events left queued: %s\n", e.what());
    }
}

void AnalyticsManager::AnalyticsEventRegister(std::string_view eventCode) {
    // Recorded before the client is tried, so Sent() holds the event even without a client or when
    // queuing fails.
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
