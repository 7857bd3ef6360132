/*
 * Turns each record operation into a JSON request that runs as a job on worker_, with the outcome
 * handed to the caller's done when completions are delivered. Call holds the shared path: get the
 * key, send, register anew once if refused, then decode. Failures of the server, the network or
 * the decoding reach done as a CloudError rather than as exceptions. Since the jobs run one after
 * another, http_ serves one request at a time.
 */
#include "platform/cloud/RecordStoreClient.h"

namespace ew {

namespace {

// The message of an error answer ({"error": "..."}), or the body itself.
std::string ErrorMessage(const CloudReply& reply) {
    // With exceptions off, text that is not JSON gives a discarded value; is_object is false for
    // it and the raw body is returned.
    const auto json = nlohmann::json::parse(reply.body, nullptr, false);
    if (json.is_object() && json.contains("error") && json["error"].is_string())
        return json["error"].get<std::string>();
    return reply.body;
}

CloudRecord ReadRecord(const nlohmann::json& json) {
    return json.get<CloudRecord>();
}

constexpr const char* kNoServer = "no server is set for the game's online services";

std::string ClassPath(const std::string& className) {
    return "/classes/" + className;
}

}  // namespace

// Without a shared installation the key lives in memory only, so each run registers again. An
// empty address leaves http_ null, which the jobs test for; a malformed one throws from here.
RecordStoreClient::RecordStoreClient(RecordStoreClientOptions options)
    : installation_(options.installation ? std::move(options.installation)
                                         : std::make_shared<CloudInstallation>(std::filesystem::path())),
      http_(options.http.serverUrl.empty() ? nullptr : std::make_unique<CloudHttp>(options.http)) {}

// T is the type of the result: read makes it from the answer's JSON on the worker, and done
// receives it on the delivering thread.
template <typename T>
void RecordStoreClient::Call(std::string method, std::string path, std::string body,
                             std::function<T(const nlohmann::json&)> read, Done<T> done) {
    // Everything is moved into the job, since it runs after the caller's arguments may be gone.
    worker_.Post([this, method = std::move(method), path = std::move(path), body = std::move(body),
                  read = std::move(read), done = std::move(done)]() -> std::function<void()> {
        CloudResult<T> result;
        // The returned closure copies done and result, because it runs after the job and its
        // locals have ended.
        auto fail = [&](int status, std::string message) {
            result.error = CloudError{status, std::move(message)};
            return [done, result] {
                if (done) done(result);
            };
        };
        // Tested inside the job, so even this failure reaches done at a later delivery and not
        // before Call returns.
        if (!http_) return fail(0, kNoServer);
        std::string error;
        auto credentials = installation_->Get(*http_, &error);
        if (!credentials) return fail(0, error);
        CloudReply reply = http_->Send(method, path, body, &*credentials);
        if (reply.Unauthorized()) {
            // The server no longer knows this key (its store was reset): register anew, once.
            credentials = installation_->Renew(*http_, &error);
            if (!credentials) return fail(0, error);
            reply = http_->Send(method, path, body, &*credentials);
        }
        if (reply.status == 0) return fail(0, reply.body);
        // A second 401 after registering anew ends here and is reported with its status, not
        // retried.
        if (!reply.Ok()) return fail(reply.status, ErrorMessage(reply));
        try {
            result.value = read(nlohmann::json::parse(reply.body));
        } catch (const std::exception& e) {
            // The error keeps the success status: 200 beside an error means the server accepted
            // the request but its answer could not be read, so a record may have been written.
            return fail(reply.status, std::string("malformed answer: ") + e.what());
        }
        return [done, result = std::move(result)] {
            if (done) done(result);
        };
    });
}

void RecordStoreClient::Create(const std::string& className, const CloudFields& fields,
                               Done<CloudRecord> done) {
    // The body becomes text on the calling thread, so the caller may change fields as soon as this
    // returns.
    const nlohmann::json body{{"fields", fields}};
    Call<CloudRecord>("POST", ClassPath(className), body.dump(), ReadRecord, std::move(done));
}

void RecordStoreClient::Update(const std::string& className, const std::string& objectId,
                               const CloudFields& fields, Done<CloudRecord> done) {
    const nlohmann::json body{{"fields", fields}};
    Call<CloudRecord>("PUT", ClassPath(className) + "/" + objectId, body.dump(), ReadRecord, std::move(done));
}

void RecordStoreClient::Count(const std::string& className, const CloudQuery& query,
                              Done<std::int64_t> done) {
    // A missing "count" makes at() throw, which Call reports as a malformed answer.
    Call<std::int64_t>(
        "POST", ClassPath(className) + "/count", CloudQueryToJson(query, false).dump(),
        [](const nlohmann::json& json) { return json.at("count").get<std::int64_t>(); }, std::move(done));
}

void RecordStoreClient::Find(const std::string& className, const CloudQuery& query,
                             Done<std::vector<CloudRecord>> done) {
    // Unlike Count, this sends the order keys and any positive limit as well.
    Call<std::vector<CloudRecord>>(
        "POST", ClassPath(className) + "/find", CloudQueryToJson(query, true).dump(),
        [](const nlohmann::json& json) { return json.at("results").get<std::vector<CloudRecord>>(); },
        std::move(done));
}

// Bypasses Call, as registering is the whole task: a key already known is returned without a
// request to the server.
void RecordStoreClient::RegisterInstallation(Done<std::string> done) {
    worker_.Post([this, done = std::move(done)]() -> std::function<void()> {
        CloudResult<std::string> result;
        // Stays as the message when http_ is null; a failed Get overwrites it with its own reason.
        std::string error = kNoServer;
        if (const auto credentials = http_ ? installation_->Get(*http_, &error) : std::nullopt) {
            result.value = credentials->installationId;
        } else {
            result.error = CloudError{0, error};
        }
        return [done, result] {
            if (done) done(result);
        };
    });
}

}  // namespace ew
