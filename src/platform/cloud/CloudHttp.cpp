/*
 * Wraps one kept-alive HTTP client, bound to an address checked at construction, and turns each
 * request into a CloudReply. A request that gets no answer is returned as status 0 with the reason
 * in the body, so callers handle it the same way as a refusal.
 */
#include "platform/cloud/CloudHttp.h"

#include <httplib.h>

#include <stdexcept>

namespace ew {

namespace {

// The same names the server reads (server/store/StoreHttpServer.h).
constexpr const char* kInstallationHeader = "X-Emberwalk-Installation";
constexpr const char* kTokenHeader = "X-Emberwalk-Token";

}  // namespace

CloudHttp::CloudHttp(const CloudHttpOptions& options) {
    const std::string& url = options.serverUrl;
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
        throw std::invalid_argument("the server address must start with http:// or https://");
    client_ = std::make_unique<httplib::Client>(url);
    if (!client_->is_valid()) throw std::invalid_argument("the server address is not valid");
    client_->set_connection_timeout(options.connectTimeout);
    client_->set_read_timeout(options.readTimeout);
    client_->set_write_timeout(options.readTimeout);
    client_->set_keep_alive(true);
    // A request is written in more than one piece; Nagle's algorithm would hold the last one back.
    client_->set_tcp_nodelay(true);
}

// Defined here because the header only forward-declares httplib::Client, and deleting it needs the
// complete type.
CloudHttp::~CloudHttp() = default;

CloudReply CloudHttp::Send(const std::string& method, const std::string& path, const std::string& body,
                           const CloudCredentials* credentials) {
    httplib::Headers headers;
    if (credentials) {
        headers.emplace(kInstallationHeader, credentials->installationId);
        headers.emplace(kTokenHeader, credentials->token);
    }
    // Any method other than "PUT" is sent as a POST.
    const auto result = method == "PUT" ? client_->Put(path, headers, body, "application/json")
                                        : client_->Post(path, headers, body, "application/json");
    // The result is empty only when no response arrived; a 404 or 500 passes through below with
    // its own status and body.
    if (!result) return CloudReply{0, "no answer from the server: " + httplib::to_string(result.error())};
    return CloudReply{result->status, result->body};
}

}  // namespace ew
