#pragma once
// The game's side of the analytics sink. Each event is appended to a queue file in the device's
// data folder and flushed to the disk before Queue returns; a thread of its own sends the queue in
// batches whenever the server answers and removes from the file only the events the server
// confirmed. So no event is lost while the server is down or the game is closed: the next start
// sends what is left. Events carry an id of their own, so a batch sent twice counts once.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <thread>

#include "platform/cloud/CloudHttp.h"
#include "platform/cloud/CloudInstallation.h"

namespace ew {

struct AnalyticsClientOptions {
    // An empty server address keeps every event in the queue file and sends none, until a later
    // run is given a server.
    CloudHttpOptions http;
    std::filesystem::path queueFile;  // in the device's data folder
    // The device's installation key, shared with the record store client; made in memory when null.
    std::shared_ptr<CloudInstallation> installation;
    int batchSize = 100;
    std::chrono::milliseconds retryDelay{1000};  // after a failed send; doubles up to maxRetryDelay
    std::chrono::milliseconds maxRetryDelay{30000};
    // Off: nothing is sent until SendPending is called (tests drive the sending themselves).
    bool sendInBackground = true;
    // The device's clock as milliseconds since 1970-01-01T00:00:00Z; the system clock when empty.
    std::function<std::int64_t()> unixMsNow;
};

class AnalyticsClient {
public:
    // Reads the queue left by earlier runs. Throws std::invalid_argument for a malformed server
    // address or an empty queue file name.
    explicit AnalyticsClient(AnalyticsClientOptions options);
    AnalyticsClient(const AnalyticsClient&) = delete;
    AnalyticsClient& operator=(const AnalyticsClient&) = delete;
    // Stops sending; what is unsent stays in the file.
    ~AnalyticsClient();

    // Adds an event with the device's time now; it is on the disk when this returns. Throws
    // std::runtime_error when the file cannot be written.
    void Queue(std::string_view token);
    // Events in the file that the server has not confirmed.
    std::size_t Pending() const;
    // Sends batches on the calling thread until the queue is empty (true) or a send fails (false,
    // also when there is no server to send to).
    bool SendPending();

private:
    struct Batch;
    bool SendOneBatch(bool* more);
    void Run();

    AnalyticsClientOptions options_;
    std::shared_ptr<CloudInstallation> installation_;
    mutable std::mutex fileMutex_;  // the queue file and pending_
    std::size_t pending_ = 0;
    std::mt19937_64 ids_;
    std::mutex sendMutex_;  // one sender at a time, and http_
    std::unique_ptr<CloudHttp> http_;  // null without a server
    std::mutex wakeMutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;  // last: starts once the rest is built
};

}  // namespace ew
