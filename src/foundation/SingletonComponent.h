#pragma once
// Base of the scene components that exist once (the audio manager, the loader, the ad manager),
// reached through the class-wide accessor:
//
//   class AudioManager : public SingletonComponent<AudioManager> { ... };
//   if (AudioManager* audio = AudioManager::Instance(world())) audio->PlaySE(...);
//
// The accessor keeps a weak handle, so an instance whose object was destroyed reads as missing and
// the next call looks again. T names itself for the log line with `static constexpr const char*
// kTypeName`.
#include <string>

#include "platform/core/ClassWide.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace ew {

template <class T>
class SingletonComponent : public Component {
public:
    // The instance; when it is empty, the first active T of the loaded scenes, which is kept. When
    // there is none, logs the type name followed directly by "is nothing" and returns nullptr.
    static T* Instance(World& world) {
        if (T* kept = instance.Get(); kept && &kept->world() == &world) return kept;
        instance = world.FindObjectOfType<T>();
        if (!instance) world.Log(std::string(T::kTypeName) + "is nothing");
        return instance.Get();
    }
    // The instance as it is, without looking for one or logging.
    static T* Current() { return instance.Get(); }

protected:
    // For Awake of a manager that lives across scenes: takes charge (and keeps its object across
    // scene loads) unless another T of this world already has; the duplicate then removes itself,
    // with its object only when the object carries nothing else, so a scene's other components on it
    // stay. True when this one is in charge.
    bool TakeChargeOrStandDown() {
        if (T* current = instance.Get(); current && current != this && &current->world() == &world()) {
            GameObject& object = gameObject();
            if (object.components().size() == 1 && object.transform().children().empty())
                world().Destroy(object);
            else
                world().Destroy(*this);
            return false;
        }
        instance = static_cast<T*>(this);
        world().DontDestroyOnLoad(gameObject());
        return true;
    }

    // The class-wide field of the accessor; derived classes set it when they take charge.
    static inline ClassWide<Handle<T>> instance;
};

}  // namespace ew
