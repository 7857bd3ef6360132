#pragma once
// One room of the relay: its members with their actor numbers and player properties, the room
// properties, the master client and the networked objects. Only state and its rules live here;
// RelayServer does the talking.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/wire/WireProtocol.h"

namespace ew::relay {

struct RelayMember {
    std::int32_t actor = 0;
    std::uint64_t client = 0;  // the relay's id of the connection
    wire::Properties properties;
};

class RelayRoom {
public:
    RelayRoom(std::string name, std::string appVersion, int maxPlayers, bool open);

    const std::string& name() const { return name_; }
    const std::string& appVersion() const { return appVersion_; }
    int maxPlayers() const { return maxPlayers_; }
    bool open() const { return open_; }
    void SetOpen(bool open) { open_ = open; }
    std::int32_t master() const { return master_; }
    bool Joinable() const { return open_ && static_cast<int>(members_.size()) < maxPlayers_; }
    bool Empty() const { return members_.empty(); }

    // Actor numbers count up from 1 and are never given twice in a room; the first member is master.
    RelayMember& Add(std::uint64_t client);
    struct Removal {
        std::vector<std::int32_t> destroyedViews;  // the leaver's own objects, now gone
        bool masterChanged = false;                // the master left; master() is the new one
    };
    Removal Remove(std::int32_t actor);
    RelayMember* Find(std::int32_t actor);
    const std::vector<RelayMember>& members() const { return members_; }

    wire::Properties& properties() { return properties_; }
    const wire::Properties& properties() const { return properties_; }

    const std::vector<wire::ObjectInfo>& objects() const { return objects_; }
    const wire::ObjectInfo* FindObject(std::int32_t view) const;
    void AddObject(wire::ObjectInfo info) { objects_.push_back(std::move(info)); }
    void RemoveObject(std::int32_t view);

    // Whether actor may stream, destroy or otherwise drive the view: its own objects; the room's
    // objects and the scene's views when it is the master client.
    bool Controls(std::int32_t actor, std::int32_t view) const;
    // Whether actor may create an object with this id: inside its own range and not yet used.
    bool MayCreate(std::int32_t actor, std::int32_t view) const;
    // Ids 1 .. kViewsPerActor - 1: views placed in scene data, which the relay does not track.
    static bool IsSceneView(std::int32_t view) { return view > 0 && view < wire::kViewsPerActor; }

private:
    std::string name_;
    std::string appVersion_;
    int maxPlayers_;
    bool open_;
    std::int32_t master_ = 0;
    std::int32_t nextActor_ = 1;
    std::vector<RelayMember> members_;  // in actor order
    wire::Properties properties_;
    std::vector<wire::ObjectInfo> objects_;  // in creation order
};

}  // namespace ew::relay
