#pragma once
// The store's HTTP+JSON front: record classes, installations, the analytics sink and a health
// check, served by an event-driven front (http/HttpFront.h) so that slow clients hold no thread.
// Every answer is JSON; a refused request gets a 4xx status with {"error": "..."} and changes
// nothing, a storage failure a 500 with {"error": "..."} and one log line.
//
//   GET  /health                        {"status": "ok"}
//   POST /installations                 201 {"installationId", "token"} (429 past the address's rate)
//   POST /classes/<Class>               create: {"fields": {...}} -> 201 record
//   PUT  /classes/<Class>/<objectId>    update: {"fields": {...}} -> record (403 for another installation's)
//   POST /classes/<Class>/count         {"where": [...]} -> {"count"}
//   POST /classes/<Class>/find          {"where", "order", "limit"} -> {"results": [record...]}
//   POST /analytics/events              {"events": [...]} -> {"accepted", "stored"}
//
// All but /health and /installations need the headers kInstallationHeader and kTokenHeader.
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "common/RateLimiter.h"
#include "http/HttpFront.h"
#include "store/RecordStore.h"

namespace ew::store {

inline constexpr const char* kInstallationHeader = "X-Emberwalk-Installation";
inline constexpr const char* kTokenHeader = "X-Emberwalk-Token";

// Appends a record as the API shows it, {"createdAt", "fields": {...}, "objectId", "updatedAt"},
// with the keys of every object in name order and no spaces (as nlohmann::json writes it). Written
// straight into the answer, since building a JSON tree first cost more than the query behind it.
void AppendRecordJson(std::string& out, const Record& record);

struct StoreHttpOptions {
    http::HttpFrontOptions front;  // its maxBodyBytes is taken from the store's limits
    // Registrations one address may make: this many at once, refilled at this rate per minute.
    double registrationsPerMinute = 30;
};

class StoreHttpServer {
public:
    StoreHttpServer(RecordStore& store, StoreLimits limits, StoreHttpOptions options = {});
    StoreHttpServer(const StoreHttpServer&) = delete;
    StoreHttpServer& operator=(const StoreHttpServer&) = delete;
    ~StoreHttpServer();

    // Binds host:port (port 0: any free port) and starts serving; false with the reason otherwise.
    bool Start(const std::string& host, std::uint16_t port, std::string* error);
    std::uint16_t Port() const { return front_.Port(); }
    // Stops accepting, finishes the requests under way and joins the threads.
    void Stop();

private:
    http::HttpResponse Handle(const http::HttpRequest& request);
    // The installation the request comes from; StoreError 401 otherwise.
    std::string Caller(const http::HttpRequest& request);
    // False when the address has used up its registrations for now.
    bool TakeRegistration(const std::string& address);

    RecordStore& store_;
    StoreLimits limits_;
    StoreHttpOptions options_;
    std::mutex registrationsMutex_;
    struct Bucket {
        server::RateLimiter limiter;
        std::chrono::steady_clock::time_point lastUse;
    };
    std::unordered_map<std::string, Bucket> registrations_;
    http::HttpFront front_;
};

}  // namespace ew::store
