/*
 * Keeps component types findable by registered name and by C++ class. Add makes all its checks
 * before it touches either map, so a refused type leaves the registry as it was.
 */
#include "platform/core/ComponentRegistry.h"

#include <stdexcept>

namespace ew {

const Component& ComponentType::Sample() const {
    // Built on the first call and kept, so a type that is never asked for a sample costs no
    // instance.
    if (!sample_) sample_ = create();
    return *sample_;
}

const FieldInfo* ComponentType::FindField(std::string_view field) const {
    for (const FieldInfo& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

void ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
    if (type->name.empty()) throw std::invalid_argument("a component type needs a name");
    if (byName_.count(type->name)) throw std::invalid_argument("component type '" + type->name + "' registered twice");
    if (byType_.count(type->type))
        throw std::invalid_argument("component class of '" + type->name + "' is already registered");
    // Each field is compared only with those before it; three fields give the pairs (1,0), (2,0)
    // and (2,1).
    for (std::size_t i = 0; i < type->fields.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (type->fields[i].name == type->fields[j].name)
                throw std::invalid_argument("component '" + type->name + "' declares field '" + type->fields[i].name +
                                            "' twice");
    // The plain pointer is taken before ownership moves into byName_; the object itself does not
    // move, so the pointer stays valid.
    byType_[type->type] = type.get();
    byName_[type->name] = std::move(type);
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& [n, t] : byName_) names.push_back(n);
    return names;
}

}  // namespace ew
