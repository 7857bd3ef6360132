#pragma once
// How the client builds the objects that other members create by prefab name. Without a factory
// it makes an empty object of that name.
#include <string_view>

#include "platform/core/Math.h"

namespace ew {

class GameObject;

class NetObjectFactory {
public:
    virtual ~NetObjectFactory() = default;
    // The object for the prefab at the pose, returned inactive (the client activates it once its
    // NetworkView is set up); nullptr when there is no such prefab.
    virtual GameObject* Create(std::string_view prefab, const Vec3& position, const Quat& rotation) = 0;
    virtual void Destroy(GameObject& object) = 0;
};

}  // namespace ew
