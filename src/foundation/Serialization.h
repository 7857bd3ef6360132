#pragma once
// Serialisable wrappers that give a list or a map a JSON object form: Serialization<T> holds a list
// as {"target": [...]}, Serialization<TKey, TValue> a map as {"keys": [...], "values": [...]}.
//
// A record type T takes part through two functions found by argument-dependent lookup,
//   void to_json(OrderedJson& j, const T& t);    // members in declaration order
//   void from_json(const OrderedJson& j, T& t);
// with ints as JSON numbers, bools as true/false and strings as JSON strings.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ew {

using OrderedJson = nlohmann::ordered_json;

// Compact JSON, no white space; bytes that are not UTF-8 are written as U+FFFD rather than making
// the whole text unwritable.
inline std::string ToCompactJson(const OrderedJson& json) {
    return json.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

template <class... T>
class Serialization;

template <class T>
class Serialization<T> {
public:
    Serialization() = default;
    explicit Serialization(std::vector<T> list) : target(std::move(list)) {}

    std::vector<T> ToList() const { return target; }

    OrderedJson ToJson() const {
        OrderedJson items = OrderedJson::array();
        for (const T& item : target) items.push_back(OrderedJson(item));
        return OrderedJson{{"target", std::move(items)}};
    }
    // Throws std::invalid_argument when json has no "target" list, nlohmann::json::exception when
    // an item does not convert to T.
    static Serialization FromJson(const OrderedJson& json) {
        if (!json.is_object() || !json.contains("target") || !json["target"].is_array())
            throw std::invalid_argument("a list wrapper needs a \"target\" list");
        Serialization s;
        for (const OrderedJson& item : json["target"]) s.target.push_back(item.get<T>());
        return s;
    }

    std::vector<T> target;
};

template <class TKey, class TValue>
class Serialization<TKey, TValue> {
public:
    // The map in its iteration order; keys are unique.
    using Map = std::vector<std::pair<TKey, TValue>>;

    Serialization() = default;
    explicit Serialization(Map map) : target(std::move(map)) {}

    const Map& ToDictionary() const { return target; }

    // Fills keys and values from target, in its order, and writes those two.
    OrderedJson ToJson() {
        keys.clear();
        values.clear();
        for (const auto& [key, value] : target) {
            keys.push_back(key);
            values.push_back(value);
        }
        return OrderedJson{{"keys", keys}, {"values", values}};
    }
    // Reads keys and values and rebuilds target from the pairs up to the shorter list. Throws
    // std::invalid_argument when either list is missing or a key repeats, nlohmann::json::exception
    // when an entry does not convert.
    static Serialization FromJson(const OrderedJson& json) {
        if (!json.is_object() || !json.contains("keys") || !json["keys"].is_array() ||
            !json.contains("values") || !json["values"].is_array())
            throw std::invalid_argument("a map wrapper needs the lists \"keys\" and \"values\"");
        Serialization s;
        s.keys = json["keys"].get<std::vector<TKey>>();
        s.values = json["values"].get<std::vector<TValue>>();
        std::set<TKey> seen;
        const std::size_t count = std::min(s.keys.size(), s.values.size());
        for (std::size_t i = 0; i < count; ++i) {
            if (!seen.insert(s.keys[i]).second)
                throw std::invalid_argument("a map wrapper holds a key twice");
            s.target.emplace_back(s.keys[i], s.values[i]);
        }
        return s;
    }

    std::vector<TKey> keys;
    std::vector<TValue> values;
    Map target;  // not written itself
};

}  // namespace ew
