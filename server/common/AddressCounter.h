#pragma once
// Open connections counted per remote address, so that one address cannot take every slot of a
// service. The relay and the HTTP front each keep one; addresses are compared as text (an IPv4 or
// IPv6 address without its port).
#include <cstddef>
#include <string>
#include <unordered_map>

namespace ew::server {

class AddressCounter {
public:
    // maxPerAddress 0: no cap.
    explicit AddressCounter(int maxPerAddress) : maxPerAddress_(maxPerAddress) {}

    // Counts one more connection from the address; false (and nothing counted) at the cap.
    bool TryAdd(const std::string& address);
    // Forgets one connection from the address; one never counted is ignored.
    void Remove(const std::string& address);
    int Count(const std::string& address) const;
    std::size_t Total() const { return total_; }

private:
    int maxPerAddress_;
    std::size_t total_ = 0;
    std::unordered_map<std::string, int> open_;
};

}  // namespace ew::server
