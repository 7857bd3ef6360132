#pragma once
// The store's HTTP+JSON front: record classes, installations, the analytics sink and a health
// check, served on a thread of its own. Every answer is JSON; a refused request gets a 4xx status
// with {"error": "..."} and changes nothing.
//
//   GET  /health                        {"status": "ok"}
//   POST /installations                 201 {"installationId", "token"}
//   POST /classes/<Class>               create: {"fields": {...}} -> 201 record
//   PUT  /classes/<Class>/<objectId>    update: {"fields": {...}} -> record (403 for another installation's)
//   POST /classes/<Class>/count         {"where": [...]} -> {"count"}
//   POST /classes/<Class>/find          {"where", "order", "limit"} -> {"results": [record...]}
//   POST /analytics/events              {"events": [...]} -> {"accepted", "stored"}
//
// All but /health and /installations need the headers kInstallationHeader and kTokenHeader.
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "store/RecordStore.h"

namespace httplib {
class Server;
}

namespace ew::store {

inline constexpr const char* kInstallationHeader = "X-Emberwalk-Installation";
inline constexpr const char* kTokenHeader = "X-Emberwalk-Token";

// A record as the API shows it: {"objectId", "createdAt", "updatedAt", "fields": {...}}. By hand:
// Record keeps milliseconds and a list of fields, its JSON dates and an object of fields.
Json RecordToJson(const Record& record);

class StoreHttpServer {
public:
    StoreHttpServer(RecordStore& store, StoreLimits limits);
    StoreHttpServer(const StoreHttpServer&) = delete;
    StoreHttpServer& operator=(const StoreHttpServer&) = delete;
    ~StoreHttpServer();

    // Binds host:port (port 0: any free port) and starts serving; false with the reason otherwise.
    bool Start(const std::string& host, std::uint16_t port, std::string* error);
    std::uint16_t Port() const { return port_; }
    // Stops accepting, finishes the requests under way and joins the thread.
    void Stop();

private:
    void Route();

    RecordStore& store_;
    StoreLimits limits_;
    std::unique_ptr<httplib::Server> http_;
    std::thread thread_;
    std::uint16_t port_ = 0;
};

}  // namespace ew::store
