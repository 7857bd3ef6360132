/*
 * Keeps analytics events in a file, one JSON line each, and posts them to the server in batches,
 * oldest first. Queue appends to the file; SendPending reads a batch back, sends it and rewrites
 * the file without it, so an event leaves the file only after the server has accepted it. An
 * optional thread runs the same SendPending when events are waiting and backs off after failures.
 * fileMutex_ guards the file and its count, sendMutex_ lets one sender run at a time, and
 * wakeMutex_ guards the stop flag.
 */
#include "platform/cloud/AnalyticsClient.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <vector>

#include "platform/cloud/CloudDate.h"
#include "platform/cloud/DurableFile.h"

namespace ew {

namespace {

using Json = nlohmann::json;

constexpr std::size_t kMaxTokenSize = 64;

// One line of the queue file, and one entry of the batch the server takes, as it is.
struct QueuedEvent {
    std::string id;
    std::string token;
    std::string time;
};
// The member names are the JSON keys in the file and in the request, so renaming one would make
// lines already queued unreadable, and they would be skipped.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(QueuedEvent, id, token, time)

bool IsValidToken(std::string_view token) {
    return !token.empty() && token.size() <= kMaxTokenSize &&
           std::all_of(token.begin(), token.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '_' || c == '-';
           });
}

// The events of the queue file, oldest first. A line that does not read as an event (the torn end
// of an append cut short by a crash) is skipped; *clean says whether there was none.
std::vector<QueuedEvent> ReadQueue(const std::filesystem::path& file, bool* clean) {
    const std::string text = ReadFileIfAny(file);
    *clean = text.empty() || text.back() == '\n';
    std::vector<QueuedEvent> events;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without its newline is still tried: if it parses it is kept, and only clean
        // turns false, so that the constructor writes the newline back.
        if (end == std::string::npos) end = text.size();
        try {
            events.push_back(Json::parse(text.substr(start, end - start)).get<QueuedEvent>());
        } catch (const Json::exception&) {
            *clean = false;
        }
        start = end + 1;
    }
    return events;
}

std::string QueueLine(const QueuedEvent& event) {
    // dump() without an indent escapes line breaks inside strings, so an event is exactly one
    // line.
    return Json(event).dump() + "\n";
}

std::string QueueText(const std::vector<QueuedEvent>& events) {
    std::string text;
    for (const auto& event : events) text += QueueLine(event);
    return text;
}

std::int64_t SystemUnixMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

AnalyticsClient::AnalyticsClient(AnalyticsClientOptions options)
    : options_(std::move(options)),
      installation_(options_.installation ? options_.installation
                                          : std::make_shared<CloudInstallation>(std::filesystem::path())),
      ids_(std::random_device{}()),
      http_(options_.http.serverUrl.empty() ? nullptr : std::make_unique<CloudHttp>(options_.http)) {
    if (options_.queueFile.empty()) throw std::invalid_argument("the analytics client needs a queue file");
    if (!options_.unixMsNow) options_.unixMsNow = SystemUnixMs;
    // With 0 a batch would be cut to nothing and, on a good reply, confirm nothing and leave more
    // true, so SendPending would loop without end.
    options_.batchSize = std::max(1, options_.batchSize);
    bool clean = true;
    const auto events = ReadQueue(options_.queueFile, &clean);
    // Appending after a torn line would glue the next event to it.
    if (!clean) ReplaceFileDurably(options_.queueFile, QueueText(events));
    pending_ = events.size();
    if (options_.sendInBackground && http_) thread_ = std::thread([this] { Run(); });
}

AnalyticsClient::~AnalyticsClient() {
    {
        std::lock_guard lock(wakeMutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Run checks stopping_ between sends, so this waits for a SendPending in progress; unsent
    // events stay in the file.
    if (thread_.joinable()) thread_.join();
}

void AnalyticsClient::Queue(std::string_view token) {
    if (!IsValidToken(token))
        throw std::invalid_argument("an analytics token is 1 to 64 letters, digits, '_' or '-'");
    {
        // Released before wakeMutex_ is taken below: Run calls Pending with wakeMutex_ held, so
        // nesting the two here in the opposite order could deadlock.
        std::lock_guard lock(fileMutex_);
        char id[33];
        std::snprintf(id, sizeof id, "%016llx%016llx", static_cast<unsigned long long>(ids_()),
                      static_cast<unsigned long long>(ids_()));
        AppendFileDurably(options_.queueFile,
                          QueueLine({id, std::string(token), FormatCloudDate(options_.unixMsNow())}));
        ++pending_;
    }
    // Taking the lock orders this wake-up after the sender's check of Pending(), so it is not lost.
    { std::lock_guard lock(wakeMutex_); }
    wake_.notify_all();
}

std::size_t AnalyticsClient::Pending() const {
    std::lock_guard lock(fileMutex_);
    return pending_;
}

bool AnalyticsClient::SendPending() {
    // Two senders at once would read the same batch from the file and post it twice.
    std::lock_guard lock(sendMutex_);
    if (!http_) return false;
    bool more = true;
    while (more) {
        if (!SendOneBatch(&more)) return false;
    }
    return true;
}

bool AnalyticsClient::SendOneBatch(bool* more) {
    std::vector<QueuedEvent> batch;
    {
        std::lock_guard lock(fileMutex_);
        bool clean = true;
        batch = ReadQueue(options_.queueFile, &clean);
    }
    if (batch.empty()) {
        *more = false;
        return true;
    }
    if (batch.size() > static_cast<std::size_t>(options_.batchSize)) batch.resize(options_.batchSize);
    const std::string body = Json{{"events", batch}}.dump();

    std::string error;
    auto credentials = installation_->Get(*http_, &error);
    if (!credentials) return false;
    CloudReply reply = http_->Send("POST", "/analytics/events", body, &*credentials);
    // The credentials are renewed once and the same body is sent again; a second refusal fails the
    // batch, which stays queued.
    if (reply.Unauthorized()) {
        credentials = installation_->Renew(*http_, &error);
        if (!credentials) return false;
        reply = http_->Send("POST", "/analytics/events", body, &*credentials);
    }
    if (!reply.Ok()) return false;

    // Only now the batch is the server's: drop exactly those events, keeping any queued meanwhile.
    std::set<std::string> confirmed;
    for (const auto& event : batch) confirmed.insert(event.id);
    std::lock_guard lock(fileMutex_);
    bool clean = true;
    auto events = ReadQueue(options_.queueFile, &clean);
    std::erase_if(events, [&](const QueuedEvent& event) { return confirmed.count(event.id) > 0; });
    ReplaceFileDurably(options_.queueFile, QueueText(events));
    pending_ = events.size();
    *more = !events.empty();
    return true;
}

void AnalyticsClient::Run() {
    auto delay = options_.retryDelay;
    std::unique_lock lock(wakeMutex_);
    while (!stopping_) {
        if (Pending() == 0) {
            wake_.wait(lock, [this] { return stopping_ || Pending() > 0; });
            continue;
        }
        // Sending can take long, and Queue and the destructor need this mutex meanwhile.
        lock.unlock();
        bool sent = false;
        try {
            sent = SendPending();
        } catch (const std::exception& e) {
            // The queue file could not be rewritten; it still holds every event, so try later.
            std::fprintf(stderr, "analytics: %s\n", e.what());
        }
        lock.lock();
        if (sent) {
            delay = options_.retryDelay;
            continue;
        }
        // Only stopping ends this wait early; a newly queued event does not cut the back-off
        // short. With a first delay of 5 s and a maximum of 30 s, the waits are 5, 10, 20, 30, 30.
        wake_.wait_for(lock, delay, [this] { return stopping_; });
        delay = std::min(delay * 2, options_.maxRetryDelay);
    }
}

}  // namespace ew
