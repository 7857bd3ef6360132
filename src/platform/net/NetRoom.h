#pragma once
// What a client knows of its room and the players in it; NetClient keeps it up to date from the
// relay's notifications (changes sent by this client too appear once the relay has applied them).
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/net/wire/WireProtocol.h"

namespace ew {

struct NetPlayer {
    std::int32_t actor = 0;  // the player's number in the room, from 1
    wire::Properties properties;
};

struct NetRoom {
    std::string name;
    int maxPlayers = 0;
    bool open = true;
    std::int32_t master = 0;
    wire::Properties properties;
    std::map<std::int32_t, NetPlayer> players;  // by actor number, this client included

    int PlayerCount() const { return static_cast<int>(players.size()); }
    const NetPlayer* Player(std::int32_t actor) const {
        auto it = players.find(actor);
        return it == players.end() ? nullptr : &it->second;
    }
};

// A property read with its type checked: std::nullopt when the key is missing or of another type.
template <class T>
std::optional<T> PropertyAs(const wire::Properties& table, std::string_view key) {
    auto it = table.find(key);
    if (it == table.end()) return std::nullopt;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return std::nullopt;
}

}  // namespace ew
