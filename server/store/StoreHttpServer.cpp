/*
 * Routes HTTP requests to the record store and writes the answers as JSON. The front calls Handle,
 * which splits the path, matches method and shape, and for all but health and registration asks
 * Caller for the installation before it looks at names or body. Decoders then turn the body into
 * typed values for one store call. Refusals travel as StoreError up to Guarded, which makes the
 * answer. The registration buckets are the state changed here between requests, and they have
 * their own mutex.
 */
#include "store/StoreHttpServer.h"

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "store/StoreError.h"

namespace ew::store {

namespace {

// Addresses whose buckets are dropped once idle: beyond this many the map is swept.
constexpr std::size_t kMaxTrackedAddresses = 4096;

http::HttpResponse Answer(int status, const Json& body) {
    return {status, "application/json", body.dump()};
}

http::HttpResponse AnswerRecord(int status, const Record& record) {
    http::HttpResponse answer{status, "application/json", {}};
    AppendRecordJson(answer.body, record);
    return answer;
}

http::HttpResponse AnswerError(int status, std::string_view message) {
    return Answer(status, Json{{"error", message}});
}

// The path's segments after the leading slash: "/classes/A/find" -> {"classes", "A", "find"}.
std::vector<std::string> Segments(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 1;
    // "<=" and not "<", so that a trailing slash counts: "/classes/A/" has size 11, start reaches
    // 11, and an empty third segment is added. "/" gives one empty segment, an empty path none.
    while (start <= path.size()) {
        const std::size_t end = path.find('/', start);
        parts.push_back(path.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return parts;
}

// Runs a handler, turning a refusal into its status and message. Anything else is a storage
// failure: logged with its detail, answered without it. Every store method is one transaction,
// so nothing of the request was kept.
http::HttpResponse Guarded(const std::function<http::HttpResponse()>& handler) {
    // StoreError is itself a std::exception, so its catch must stand first; the other way round
    // each refusal would be answered as a 500.
    try {
        return handler();
    } catch (const StoreError& e) {
        return AnswerError(e.status(), e.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "emberwalk-server: storage error: %s\n", e.what());
        return AnswerError(500, "storage error: the request was not carried out; try again later");
    }
}

}  // namespace

// The keys are spelled out in name order, so a new one has to be put in at its sorted place. Text
// from outside goes through AppendJsonString or AppendJson, which the raw literals do not need.
void AppendRecordJson(std::string& out, const Record& record) {
    out += R"({"createdAt":)";
    AppendJson(out, DateValue{record.createdMs});
    out += R"(,"fields":{)";
    // A record's fields come by name.
    for (const auto& [name, value] : record.fields) {
        // The first field is known by its address, not by a counter. front() is reached only
        // inside the loop, so a record without fields never calls it and gives "fields":{}.
        if (&name != &record.fields.front().first) out += ',';
        AppendJsonString(out, name);
        out += ':';
        AppendJson(out, value);
    }
    out += R"(},"objectId":)";
    AppendJsonString(out, record.objectId);
    out += R"(,"updatedAt":)";
    AppendJson(out, DateValue{record.updatedMs});
    out += '}';
}

namespace {

// Gives the front the same body limit that ParseBody checks, whatever the caller had set in its
// options.
http::HttpFrontOptions FrontOptions(http::HttpFrontOptions front, const StoreLimits& limits) {
    front.maxBodyBytes = limits.maxBodyBytes;
    return front;
}

}  // namespace

// The handler keeps this, so the object must stay where it is. front_ is declared last and so is
// built after the members Handle uses, and destroyed before them.
StoreHttpServer::StoreHttpServer(RecordStore& store, StoreLimits limits, StoreHttpOptions options)
    : store_(store),
      limits_(limits),
      options_(options),
      front_(
          FrontOptions(options.front, limits), [this](const http::HttpRequest& r) { return Handle(r); },
          [](int status, std::string_view reason) { return AnswerError(status, reason); }) {}

StoreHttpServer::~StoreHttpServer() {
    Stop();
}

bool StoreHttpServer::Start(const std::string& host, std::uint16_t port, std::string* error) {
    return front_.Start(host, port, error);
}

void StoreHttpServer::Stop() {
    front_.Stop();
}

std::string StoreHttpServer::Caller(const http::HttpRequest& request) {
    std::string id = request.Header(kInstallationHeader);
    const std::string token = request.Header(kTokenHeader);
    // The store is asked only when both headers are there. Missing headers, an unknown id and a
    // wrong token get the same answer, so the caller cannot tell which it was.
    if (id.empty() || token.empty() || !store_.CheckInstallation(id, token))
        throw StoreError(401, std::string("unknown installation: register at POST /installations and send ") +
                                  kInstallationHeader + " and " + kTokenHeader);
    return id;
}

bool StoreHttpServer::TakeRegistration(const std::string& address) {
    const auto now = std::chrono::steady_clock::now();
    // Rate and bucket size come from one option, so an empty bucket is full again after a minute
    // whatever its value: at 30 a minute, 0.5 a second times 60 seconds is 30. The sweep below
    // relies on that; change one and the minute there must follow.
    const double perSecond = options_.registrationsPerMinute / 60.0;
    std::lock_guard lock(registrationsMutex_);
    if (registrations_.size() >= kMaxTrackedAddresses) {
        // A bucket left alone long enough to refill whole is the same as a new one.
        const auto refill = std::chrono::minutes(1);
        std::erase_if(registrations_, [&](const auto& entry) { return now - entry.second.lastUse > refill; });
    }
    auto it = registrations_.find(address);
    if (it == registrations_.end())
        it = registrations_
                 .emplace(address,
                          Bucket{server::RateLimiter(perSecond, options_.registrationsPerMinute, now), now})
                 .first;
    // Set before the outcome is known, so a refused attempt counts as use too and an address that
    // keeps trying keeps its bucket through the sweep.
    it->second.lastUse = now;
    return it->second.limiter.Take(now);
}

http::HttpResponse StoreHttpServer::Handle(const http::HttpRequest& request) {
    const std::vector<std::string> path = Segments(request.path);
    const std::string& method = request.method;
    // Matches the whole path against a shape in which "" stands for any segment: {"classes", "",
    // "count"} fits /classes/A/count but not /classes/A. An empty segment fits as well, which is
    // why the name checks still follow.
    const auto is = [&](std::initializer_list<std::string_view> shape) {
        if (path.size() != shape.size()) return false;
        std::size_t i = 0;
        for (std::string_view part : shape) {
            if (!part.empty() && path[i] != part) return false;
            ++i;
        }
        return true;
    };
    return Guarded([&] {
        if (method == "GET" && is({"health"})) return Answer(200, Json{{"status", "ok"}});
        if (method == "POST" && is({"installations"})) {
            if (!TakeRegistration(request.remoteAddress))
                return AnswerError(429, "too many registrations from this address; try again later");
            const Installation installation = store_.RegisterInstallation();
            return Answer(201, Json{{"installationId", installation.id}, {"token", installation.token}});
        }
        if (method == "POST" && is({"analytics", "events"})) {
            const std::string who = Caller(request);
            const auto events = DecodeEvents(request.body, limits_);
            const int stored = store_.AddEvents(who, events);
            // "accepted" is the number of events decoded, "stored" the number AddEvents reports,
            // so the two may differ.
            return Answer(200, Json{{"accepted", events.size()}, {"stored", stored}});
        }
        if (method == "POST" && is({"classes", ""})) {
            const std::string who = Caller(request);
            CheckClassName(path[1]);
            const RecordWrite write = DecodeWrite(request.body, limits_);
            return AnswerRecord(201, store_.Create(path[1], write, who));
        }
        if (method == "POST" && (is({"classes", "", "count"}) || is({"classes", "", "find"}))) {
            // Called for its 401 alone: the id is dropped, as Count and Find take no installation.
            Caller(request);
            CheckClassName(path[1]);
            if (path[2] == "count")
                return Answer(200,
                              Json{{"count", store_.Count(path[1], DecodeCount(request.body, limits_))}});
            const std::vector<Record> records = store_.Find(path[1], DecodeFind(request.body, limits_));
            std::string body = R"({"results":[)";
            for (const auto& record : records) {
                if (&record != &records.front()) body += ',';
                AppendRecordJson(body, record);
            }
            body += "]}";
            return http::HttpResponse{200, "application/json", std::move(body)};
        }
        if (method == "PUT" && is({"classes", "", ""})) {
            const std::string who = Caller(request);
            CheckClassName(path[1]);
            CheckObjectId(path[2]);
            const RecordWrite write = DecodeWrite(request.body, limits_);
            return AnswerRecord(200, store_.Update(path[1], path[2], write, who));
        }
        // A known path with the wrong method also ends here, so GET /installations gets 404 and
        // not 405.
        return AnswerError(404, "no such endpoint");
    });
}

}  // namespace ew::store
