/*
 * Changes an object's layer, active flag and components while leaving registration and activation
 * to its World, with Attach as the single step through which a new component is linked, stored and
 * registered.
 */
#include "platform/core/GameObject.h"

#include <stdexcept>

#include "platform/core/World.h"

namespace ew {

GameObject::GameObject(World& world, std::string objectName)
    : name(std::move(objectName)), world_(&world), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= LayerTable::kCount) throw std::out_of_range("layer " + std::to_string(layer));
    layer_ = layer;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_->RefreshActive(*this);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref.gameObject_ = this;
    components_.push_back(std::move(c));
    world_->RegisterComponent(ref);
    // While the object is still being built, or is inactive in the hierarchy, the component is
    // registered but not activated here.
    if (activeInHierarchy_ && !building_) world_->ActivateComponent(ref);
}

Component& GameObject::AddComponent(const ComponentType& type) {
    auto c = type.create();
    Component& ref = *c;
    Attach(std::move(c));
    return ref;
}

std::string GameObject::Path() const {
    std::string path = name;
    // Climbs towards the root and prepends each name: "C", then "B/C", then "A/B/C".
    for (const Transform* t = transform_.parent(); t; t = t->parent()) path = t->gameObject().name + "/" + path;
    return path;
}

}  // namespace ew
