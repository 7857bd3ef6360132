/*
 * Keeps a room's members, master and objects in step as clients come and go. Add appends members
 * with rising actor numbers, so the list stays sorted and Remove finds the next master at its
 * front. FindObject is the lookup behind Controls and MayCreate, which decide who may drive or
 * create a view.
 */
#include "relay/RelayRoom.h"

#include <algorithm>
#include <limits>

namespace ew::relay {

RelayRoom::RelayRoom(std::string name, std::string appVersion, int maxPlayers, bool open)
    : name_(std::move(name)), appVersion_(std::move(appVersion)), maxPlayers_(maxPlayers), open_(open) {}

RelayMember& RelayRoom::Add(std::uint64_t client) {
    RelayMember& m = members_.emplace_back(RelayMember{nextActor_++, client, {}});
    if (master_ == 0) master_ = m.actor;
    return m;
}

RelayRoom::Removal RelayRoom::Remove(std::int32_t actor) {
    Removal out;
    std::erase_if(members_, [&](const RelayMember& m) { return m.actor == actor; });
    // The views are collected before the erase below, which would lose their ids.
    for (const wire::ObjectInfo& o : objects_)
        if (o.owner == actor) out.destroyedViews.push_back(o.view);
    std::erase_if(objects_, [&](const wire::ObjectInfo& o) { return o.owner == actor; });
    if (master_ == actor) {
        // The lowest actor number left takes over: every member can tell who that is.
        master_ = members_.empty() ? 0 : members_.front().actor;
        out.masterChanged = master_ != 0;
    }
    return out;
}

RelayMember* RelayRoom::Find(std::int32_t actor) {
    for (RelayMember& m : members_)
        if (m.actor == actor) return &m;
    return nullptr;
}

const wire::ObjectInfo* RelayRoom::FindObject(std::int32_t view) const {
    for (const wire::ObjectInfo& o : objects_)
        if (o.view == view) return &o;
    return nullptr;
}

void RelayRoom::RemoveObject(std::int32_t view) {
    std::erase_if(objects_, [&](const wire::ObjectInfo& o) { return o.view == view; });
}

bool RelayRoom::Controls(std::int32_t actor, std::int32_t view) const {
    if (IsSceneView(view)) return actor == master_;
    const wire::ObjectInfo* o = FindObject(view);
    if (!o) return false;
    // Owner 0 marks a room object, which follows whoever is master.
    return o->owner == 0 ? actor == master_ : o->owner == actor;
}

bool RelayRoom::MayCreate(std::int32_t actor, std::int32_t view) const {
    // Computed in 64 bits because the product can pass 32. With 1000 views per actor, actor 2
    // would get 2001 to 2999.
    const std::int64_t first = static_cast<std::int64_t>(actor) * wire::kViewsPerActor + 1;
    const std::int64_t last = first + wire::kViewsPerActor - 2;
    if (last > std::numeric_limits<std::int32_t>::max()) return false;
    return view >= first && view <= last && !FindObject(view);
}

}  // namespace ew::relay
