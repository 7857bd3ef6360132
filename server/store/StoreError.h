#pragma once
// A request the store refuses: the HTTP status to answer with and a message for the caller.
#include <stdexcept>
#include <string>

namespace ew::store {

class StoreError : public std::runtime_error {
public:
    StoreError(int status, const std::string& message) : std::runtime_error(message), status_(status) {}
    int status() const { return status_; }

private:
    int status_;
};

// 400 Bad Request: the body or a name is malformed, or a value has the wrong type.
inline StoreError BadRequest(const std::string& message) {
    return StoreError(400, message);
}

}  // namespace ew::store
