#pragma once
// The game's persistent store, reached as SaveData::Of(world): a system of the World, so it lives
// as long as the process's world and no global is needed. The store object behind it
// (SaveDataBase) is created, and its file read, on the first operation; it writes its file on every
// Save() and once more when the world goes away.
#include <memory>
#include <string>
#include <vector>

#include "foundation/SaveDataBase.h"
#include "platform/core/EngineSystem.h"

namespace ew {

class World;

class SaveData : public EngineSystem {
public:
    using Key = SaveDataBase::Key;

    // The world's store, added on first use. The app adds it at start-up, so that no system is
    // ever added while the frame loop walks the systems.
    static SaveData& Of(World& world);

    // The file is named from the world's DeviceService on the first operation.
    explicit SaveData(World& world);
    SaveData(const SaveData&) = delete;
    SaveData& operator=(const SaveData&) = delete;

    // Each forwards to the store object (see SaveDataBase); a null or empty key throws
    // std::invalid_argument("invalid key!!"). The first one throws std::logic_error when the world
    // has no DeviceService.
    void SetString(Key key, std::string value) { Store().SetString(key, std::move(value)); }
    std::string GetString(Key key, std::string _default) {
        return Store().GetString(key, std::move(_default));
    }
    void SetInt(Key key, int value) { Store().SetInt(key, value); }
    int GetInt(Key key, int _default) { return Store().GetInt(key, _default); }
    void SetFloat(Key key, float value) { Store().SetFloat(key, value); }
    float GetFloat(Key key, float _default) { return Store().GetFloat(key, _default); }
    template <class T>
    void SetList(Key key, const std::vector<T>& list) {
        Store().SetList(key, list);
    }
    template <class T>
    std::vector<T> GetList(Key key, std::vector<T> _default) {
        return Store().GetList(key, std::move(_default));
    }
    template <class T>
    void SetClass(Key key, const T& obj) {
        Store().SetClass(key, obj);
    }
    template <class T>
    T GetClass(Key key, T _default) {
        return Store().GetClass(key, std::move(_default));
    }
    void Remove(Key key) { Store().Remove(key); }
    bool ContainsKey(Key key) { return Store().ContainsKey(key); }
    std::vector<std::string> Keys() { return Store().Keys(); }
    void Clear() { Store().Clear(); }
    // Writes the whole map. A failed write leaves the old file, keeps the map in memory for the next
    // Save() and logs one line instead of stopping the game.
    void Save();

private:
    SaveDataBase& Store();

    World& world_;
    std::unique_ptr<SaveDataBase> savedatabase_;
};

}  // namespace ew
