/*
 * Gives a World its one save store and creates the SaveDataBase behind it on demand, passing on
 * the world's device and log.
 */
#include "foundation/SaveData.h"

#include <stdexcept>

#include "platform/core/World.h"
#include "platform/device/DeviceService.h"

namespace ew {

SaveData& SaveData::Of(World& world) {
    if (SaveData* existing = world.GetSystem<SaveData>()) return *existing;
    return world.AddSystem<SaveData>(world);
}

SaveData::SaveData(World& world) : world_(world) {}

SaveDataBase& SaveData::Store() {
    if (!savedatabase_) {
        const DeviceService* device = world_.GetSystem<DeviceService>();
        if (!device) throw std::logic_error("the save store needs the world's DeviceService");
        // The log function holds a reference to the world, and the store's destructor may still
        // call it.
        savedatabase_ = std::make_unique<SaveDataBase>(
            device->device(), [&world = world_](const std::string& line) { world.Log(line); });
    }
    return *savedatabase_;
}

void SaveData::Save() {
    try {
        // Only a std::runtime_error, such as a failed write, is logged; the std::logic_error for a
        // missing DeviceService goes on to the caller.
        Store().Save();
    } catch (const std::runtime_error& e) {
        world_.Log(e.what());
    }
}

}  // namespace ew
