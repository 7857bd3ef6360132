#include "common/AddressCounter.h"

namespace ew::server {

bool AddressCounter::TryAdd(const std::string& address) {
    int& open = open_[address];
    if (maxPerAddress_ > 0 && open >= maxPerAddress_) {
        if (open == 0) open_.erase(address);
        return false;
    }
    ++open;
    ++total_;
    return true;
}

void AddressCounter::Remove(const std::string& address) {
    const auto it = open_.find(address);
    if (it == open_.end()) return;
    --total_;
    // Addresses with nothing open are dropped, so the map does not grow with every visitor.
    if (--it->second <= 0) open_.erase(it);
}

int AddressCounter::Count(const std::string& address) const {
    const auto it = open_.find(address);
    return it == open_.end() ? 0 : it->second;
}

}  // namespace ew::server
