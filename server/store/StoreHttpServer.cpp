#include "store/StoreHttpServer.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <functional>

#include "store/StoreError.h"

namespace ew::store {

namespace {

constexpr const char* kJson = "application/json";

void Answer(httplib::Response& res, int status, const Json& body) {
    res.status = status;
    res.set_content(body.dump(), kJson);
}

void AnswerError(httplib::Response& res, int status, const std::string& message) {
    Answer(res, status, Json{{"error", message}});
}

// Runs a handler, turning a refusal into its status and message; anything unexpected is logged and
// answered with 500 without details.
void Guarded(httplib::Response& res, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const StoreError& e) {
        AnswerError(res, e.status(), e.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "emberwalk-server: internal error: %s\n", e.what());
        AnswerError(res, 500, "internal error");
    }
}

}  // namespace

Json RecordToJson(const Record& record) {
    Json fields = Json::object();
    for (const auto& [name, value] : record.fields) fields[name] = ValueToJson(value);
    return Json{{"objectId", record.objectId},
                {"createdAt", ValueToJson(DateValue{record.createdMs})},
                {"updatedAt", ValueToJson(DateValue{record.updatedMs})},
                {"fields", std::move(fields)}};
}

StoreHttpServer::StoreHttpServer(RecordStore& store, StoreLimits limits)
    : store_(store), limits_(limits), http_(std::make_unique<httplib::Server>()) {
    Route();
}

StoreHttpServer::~StoreHttpServer() {
    Stop();
}

void StoreHttpServer::Route() {
    auto& http = *http_;
    http.set_payload_max_length(limits_.maxBodyBytes);
    // Headers and body go out in separate writes; without this each answer waits for a delayed ACK.
    http.set_tcp_nodelay(true);
    // The library's default also sets SO_REUSEPORT, which would let a second server share the port
    // silently; only SO_REUSEADDR, so a restart does not wait for old connections to time out.
    http.set_socket_options([](socket_t sock) {
        const int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // Answers made by the library itself (no route, body too large) get a JSON message as well.
    http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return;
        AnswerError(res, res.status,
                    res.status == 413   ? "body too large"
                    : res.status == 404 ? "no such endpoint"
                                        : "bad request");
    });

    // The installation a request comes from, or 401.
    auto caller = [this](const httplib::Request& req) {
        std::string id = req.get_header_value(kInstallationHeader);
        const std::string token = req.get_header_value(kTokenHeader);
        if (id.empty() || token.empty() || !store_.CheckInstallation(id, token))
            throw StoreError(401,
                             std::string("unknown installation: register at POST /installations and send ") +
                                 kInstallationHeader + " and " + kTokenHeader);
        return id;
    };

    http.Get("/health", [](const httplib::Request&, httplib::Response& res) {
        Answer(res, 200, Json{{"status", "ok"}});
    });
    http.Post("/installations", [this](const httplib::Request&, httplib::Response& res) {
        Guarded(res, [&] {
            const Installation installation = store_.RegisterInstallation();
            Answer(res, 201, Json{{"installationId", installation.id}, {"token", installation.token}});
        });
    });
    http.Post(R"(/classes/([^/]+))", [this, caller](const httplib::Request& req, httplib::Response& res) {
        Guarded(res, [&] {
            const std::string who = caller(req);
            CheckClassName(req.matches[1].str());
            const RecordWrite write = DecodeWrite(req.body, limits_);
            Answer(res, 201, RecordToJson(store_.Create(req.matches[1].str(), write, who)));
        });
    });
    http.Put(
        R"(/classes/([^/]+)/([^/]+))", [this, caller](const httplib::Request& req, httplib::Response& res) {
            Guarded(res, [&] {
                const std::string who = caller(req);
                CheckClassName(req.matches[1].str());
                CheckObjectId(req.matches[2].str());
                const RecordWrite write = DecodeWrite(req.body, limits_);
                Answer(res, 200,
                       RecordToJson(store_.Update(req.matches[1].str(), req.matches[2].str(), write, who)));
            });
        });
    http.Post(R"(/classes/([^/]+)/count)",
              [this, caller](const httplib::Request& req, httplib::Response& res) {
                  Guarded(res, [&] {
                      caller(req);
                      CheckClassName(req.matches[1].str());
                      const FindQuery query = DecodeCount(req.body, limits_);
                      Answer(res, 200, Json{{"count", store_.Count(req.matches[1].str(), query)}});
                  });
              });
    http.Post(R"(/classes/([^/]+)/find)",
              [this, caller](const httplib::Request& req, httplib::Response& res) {
                  Guarded(res, [&] {
                      caller(req);
                      CheckClassName(req.matches[1].str());
                      const FindQuery query = DecodeFind(req.body, limits_);
                      Json results = Json::array();
                      for (const auto& record : store_.Find(req.matches[1].str(), query))
                          results.push_back(RecordToJson(record));
                      Answer(res, 200, Json{{"results", std::move(results)}});
                  });
              });
    http.Post("/analytics/events", [this, caller](const httplib::Request& req, httplib::Response& res) {
        Guarded(res, [&] {
            const std::string who = caller(req);
            const auto events = DecodeEvents(req.body, limits_);
            const int stored = store_.AddEvents(who, events);
            Answer(res, 200, Json{{"accepted", events.size()}, {"stored", stored}});
        });
    });
}

bool StoreHttpServer::Start(const std::string& host, std::uint16_t port, std::string* error) {
    int bound = -1;
    if (port == 0) {
        bound = http_->bind_to_any_port(host);
    } else if (http_->bind_to_port(host, port)) {
        bound = port;
    }
    if (bound <= 0) {
        if (error)
            *error = "cannot listen on " + host + ":" + std::to_string(port) + " (in use or not allowed)";
        return false;
    }
    port_ = static_cast<std::uint16_t>(bound);
    thread_ = std::thread([this] { http_->listen_after_bind(); });
    // The library's stop() does nothing before its loop runs, so Stop would wait forever.
    while (!http_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void StoreHttpServer::Stop() {
    if (!thread_.joinable()) return;
    http_->stop();
    thread_.join();
}

}  // namespace ew::store
