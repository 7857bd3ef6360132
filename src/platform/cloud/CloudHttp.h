#pragma once
// One HTTP connection to the game's server, for one thread at a time: JSON requests with the
// installation's credentials, and the answer or the reason there is none.
#include <chrono>
#include <memory>
#include <string>

namespace httplib {
class Client;
}

namespace ew {

struct CloudCredentials {
    std::string installationId;
    std::string token;
};

struct CloudReply {
    int status = 0;    // 0: no answer (refused, unreachable, timed out)
    std::string body;  // the answer's body; with status 0 the reason
    bool Ok() const { return status >= 200 && status < 300; }
    // The server did not take the installation's credentials (401).
    bool Unauthorized() const { return status == 401; }
};

struct CloudHttpOptions {
    std::string serverUrl;  // "http://host:port"; from the game's settings
    std::chrono::milliseconds connectTimeout{2000};
    std::chrono::milliseconds readTimeout{5000};
};

class CloudHttp {
public:
    // Throws std::invalid_argument for an address that is not http:// or https://.
    explicit CloudHttp(const CloudHttpOptions& options);
    CloudHttp(const CloudHttp&) = delete;
    CloudHttp& operator=(const CloudHttp&) = delete;
    ~CloudHttp();

    // method: "POST" or "PUT"; credentials may be null (registering).
    CloudReply Send(const std::string& method, const std::string& path, const std::string& body,
                    const CloudCredentials* credentials);

private:
    std::unique_ptr<httplib::Client> client_;
};

}  // namespace ew
