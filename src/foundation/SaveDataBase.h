#pragma once
// The store object behind SaveData: a map of strings in insertion order, kept in memory and
// written on request to one enciphered file in the device's data folder.
//
// The file is "<company>.<product>.savedata.json": the UTF-8 byte-order mark, then the Base64 text
// (Crypt) of the compact JSON {"keys":[...],"values":[...]} of the map. Save() replaces it
// atomically, so a crash leaves the old or the new file whole. A file that cannot be read is moved
// aside under a time-stamped name, one log line says so, and the store starts empty.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/Serialization.h"

namespace ew {

class Device;

class SaveDataBase {
public:
    // A key as callers hold it, converted implicitly from their constants and strings. A null
    // pointer reads as empty, so it is refused the same way.
    class Key {
    public:
        Key(const char* key) : text_(key ? key : "") {}  // NOLINT(google-explicit-constructor)
        Key(const std::string& key) : text_(key) {}      // NOLINT(google-explicit-constructor)
        Key(std::string_view key) : text_(key) {}        // NOLINT(google-explicit-constructor)

        std::string_view text() const { return text_; }

    private:
        std::string_view text_;
    };
    using LogFn = std::function<void(const std::string& line)>;

    // Names the file from the device's data folder, company and product, and reads it; log receives
    // the line about an unreadable file. Throws std::invalid_argument when the company or product
    // name holds a path separator.
    SaveDataBase(const Device& device, LogFn log);
    SaveDataBase(const SaveDataBase&) = delete;
    SaveDataBase& operator=(const SaveDataBase&) = delete;
    // Writes the file once more; a failure goes to the log.
    ~SaveDataBase();

    // The data folder ending in "/", and the file's name in it.
    const std::string& path() const { return path_; }
    const std::string& fileName() const { return fileName_; }

    // Every operation taking a key throws std::invalid_argument("invalid key!!") for a null or
    // empty key, or one that is not UTF-8 (it could not be written).
    void SetString(Key key, std::string value);
    std::string GetString(Key key, std::string _default) const;
    // Decimal digits, "-" for negatives.
    void SetInt(Key key, int value);
    // _default when missing; 0 when the stored text is not a whole number in int range.
    int GetInt(Key key, int _default) const;
    // Up to 7 significant digits with a point ("0.5", "10", "1E+07").
    void SetFloat(Key key, float value);
    // _default when missing; 0 when the stored text is not a number.
    float GetFloat(Key key, float _default) const;

    // The JSON text of Serialization<T> holding list: {"target":[...]}.
    template <class T>
    void SetList(Key key, const std::vector<T>& list) {
        SetString(key, ToCompactJson(Serialization<T>(list).ToJson()));
    }
    // _default when missing; an empty list when the stored text is not such a list.
    template <class T>
    std::vector<T> GetList(Key key, std::vector<T> _default) const {
        const std::string* stored = Find(key);
        if (!stored) return _default;
        try {
            return Serialization<T>::FromJson(OrderedJson::parse(*stored)).ToList();
        } catch (const std::exception&) {
            return {};
        }
    }
    // The JSON text of one record's fields.
    template <class T>
    void SetClass(Key key, const T& obj) {
        SetString(key, ToCompactJson(OrderedJson(obj)));
    }
    // _default when missing; a value-initialised T when the stored text is not such a record.
    template <class T>
    T GetClass(Key key, T _default) const {
        const std::string* stored = Find(key);
        if (!stored) return _default;
        try {
            return OrderedJson::parse(*stored).get<T>();
        } catch (const std::exception&) {
            return T{};
        }
    }

    void Remove(Key key);
    bool ContainsKey(Key key) const;
    // All keys in insertion order (a key set again keeps its place; one removed and set again goes last).
    std::vector<std::string> Keys() const;
    // Empties the map in memory only; the file keeps its contents until the next Save().
    void Clear();
    // Writes the whole map: a temporary file beside the save file, flushed to the disk, renamed over
    // it. Throws std::runtime_error naming the file (the old file stays as it was).
    void Save();

private:
    static std::string_view Checked(Key key);
    const std::string* Find(Key key) const;
    void Load(std::int64_t utcTicks);
    void KeepUnreadable(const std::string& reason, std::int64_t utcTicks);

    std::string path_;
    std::string fileName_;
    std::vector<std::pair<std::string, std::string>> saveDictionary_;
    std::unordered_map<std::string, std::size_t> index_;  // key -> position in saveDictionary_
    LogFn log_;
};

}  // namespace ew
