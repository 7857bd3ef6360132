#pragma once
// The game's side of the record store: asynchronous create, update, count and find on classes of
// records at the game's server. The calls go over HTTP on a worker thread; every completion runs on
// the main thread inside the frame loop (frame step 1), with the result or an error. Works the same
// in headless runs. The server's address is a setting (RecordStoreClientOptions), never built in.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/cloud/CloudHttp.h"
#include "platform/cloud/CloudInstallation.h"
#include "platform/cloud/CloudValue.h"
#include "platform/cloud/CloudWorker.h"
#include "platform/core/EngineSystem.h"

namespace ew {

struct CloudError {
    int status = 0;       // the server's HTTP status; 0 when it did not answer
    std::string message;  // the server's message, or why there was no answer
};

// Either a value or an error.
template <typename T>
struct CloudResult {
    T value{};
    std::optional<CloudError> error;
    bool Ok() const { return !error; }
};

struct RecordStoreClientOptions {
    CloudHttpOptions http;
    // The device's installation key, shared with the analytics client; made in memory when null.
    std::shared_ptr<CloudInstallation> installation;
};

class RecordStoreClient : public EngineSystem {
public:
    template <typename T>
    using Done = std::function<void(const CloudResult<T>&)>;

    // Throws std::invalid_argument for a malformed server address. Without one (empty) every call
    // fails with status 0 and says that no server is set.
    explicit RecordStoreClient(RecordStoreClientOptions options);

    // A new record of the class, owned by this installation.
    void Create(const std::string& className, const CloudFields& fields, Done<CloudRecord> done);
    // Sets the given fields of one of this installation's records (status 403 for another's).
    void Update(const std::string& className, const std::string& objectId, const CloudFields& fields,
                Done<CloudRecord> done);
    // Only the query's conditions count; order and limit are not used.
    void Count(const std::string& className, const CloudQuery& query, Done<std::int64_t> done);
    void Find(const std::string& className, const CloudQuery& query, Done<std::vector<CloudRecord>> done);
    // Makes sure the device has its installation key; the value is the installation id. Every other
    // call does this first by itself.
    void RegisterInstallation(Done<std::string> done);

    void BeginFrame(World&) override { DeliverCompleted(); }
    // Runs the completions that have arrived; the frame loop calls it, and so may a test.
    std::size_t DeliverCompleted() { return worker_.DeliverCompleted(); }
    // Calls made whose completion has not run yet.
    std::size_t Outstanding() const { return worker_.Outstanding(); }

private:
    template <typename T>
    void Call(std::string method, std::string path, std::string body,
              std::function<T(const nlohmann::json&)> read, Done<T> done);

    std::shared_ptr<CloudInstallation> installation_;
    std::unique_ptr<CloudHttp> http_;  // used on the worker thread only; null without a server
    CloudWorker worker_;  // last: its thread stops before the rest goes
};

}  // namespace ew
