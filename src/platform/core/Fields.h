#pragma once
// How component fields are read from and written to scene data, one codec per field type.
//
// Supported: bool, int, float, double, std::string, Vec2/3/4, Quat (Euler degrees), Color,
// enums (declared with their names), LayerMask, AssetRef, Handle<GameObject>, Handle<component>,
// and std::vector of any of these.
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace ew {

using Json = nlohmann::json;

class GameObject;
class Component;
class ComponentRegistry;
class LayerTable;

// A key in the asset catalogue.
struct AssetRef {
    std::string key;
    bool empty() const { return key.empty(); }
    friend bool operator==(const AssetRef&, const AssetRef&) = default;
};

// A 32-bit set of layers. In data: a number, or a list of layer names.
struct LayerMask {
    std::uint32_t bits = 0;
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    friend bool operator==(const LayerMask&, const LayerMask&) = default;
};

// What a field check may consult: the objects of the same file and the asset catalogue.
struct FieldCheckContext {
    // Whether the file defines an object with this id; with `component`, whether that object has a
    // component of a type that converts to the requested one.
    std::function<bool(const std::string& id)> hasObject;
    std::function<bool(const std::string& id, const std::function<bool(const Component&)>& isA)> hasComponent;
    std::function<bool(const std::string& key)> hasAsset;  // empty: asset keys are not checked
    const LayerTable* layers = nullptr;
    const ComponentRegistry* registry = nullptr;  // for fields that name component types
};

// Turns references in data into live objects while a file is built.
struct FieldResolver {
    std::function<GameObject*(const Json& ref)> object;
    std::function<Component*(const Json& ref, const std::function<bool(const Component&)>& isA)> component;
    const LayerTable* layers = nullptr;
};

// Turns live references into data while a live tree is copied.
struct FieldWriter {
    std::function<Json(const GameObject*)> object;
    std::function<Json(const Component*)> component;
};

// Error text of a value that does not fit its field; std::nullopt when it fits.
using FieldError = std::optional<std::string>;

template <class T, class Enable = void>
struct FieldCodec;  // specialised below for every supported type

namespace detail {
// A finite number no larger in size than max (a float field cannot hold 1e39).
FieldError CheckNumber(const Json& v, double max);
FieldError CheckFloats(const Json& v, std::size_t minCount, std::size_t maxCount);
FieldError CheckRef(const Json& v, const FieldCheckContext& ctx,
                    const std::function<bool(const Component&)>* isA);
FieldError CheckLayerMask(const Json& v, const FieldCheckContext& ctx);
LayerMask ReadLayerMask(const Json& v, const LayerTable* layers);
Color ReadColor(const Json& v);
FieldError CheckColor(const Json& v);
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static FieldError Check(const Json& v, const FieldCheckContext&) {
        return v.is_boolean() ? FieldError{} : "expected true or false";
    }
    static void Read(const Json& v, bool& out, const FieldResolver&) { out = v.get<bool>(); }
    static Json Write(const bool& v, const FieldWriter&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static FieldError Check(const Json& v, const FieldCheckContext&) {
        if constexpr (std::is_integral_v<T>) {
            if (!v.is_number_integer()) return "expected a whole number";
            // Compared as the type the parser kept, so that neither side wraps.
            const bool fits = v.is_number_unsigned()
                                  ? v.get<std::uint64_t>() <= std::uint64_t{std::numeric_limits<T>::max()}
                                  : std::in_range<T>(v.get<std::int64_t>());
            if (!fits)
                return "expected a whole number from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
                       std::to_string(std::numeric_limits<T>::max());
            return FieldError{};
        } else {
            return detail::CheckNumber(v, static_cast<double>(std::numeric_limits<T>::max()));
        }
    }
    static void Read(const Json& v, T& out, const FieldResolver&) { out = v.get<T>(); }
    static Json Write(const T& v, const FieldWriter&) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static FieldError Check(const Json& v, const FieldCheckContext&) {
        return v.is_string() ? FieldError{} : "expected a string";
    }
    static void Read(const Json& v, std::string& out, const FieldResolver&) { out = v.get<std::string>(); }
    static Json Write(const std::string& v, const FieldWriter&) { return v; }
};

template <int N>
struct VecCodec {
    using V = glm::vec<N, float, glm::defaultp>;
    static FieldError Check(const Json& v, const FieldCheckContext&) { return detail::CheckFloats(v, N, N); }
    static void Read(const Json& v, V& out, const FieldResolver&) {
        for (int i = 0; i < N; ++i) out[i] = v[static_cast<std::size_t>(i)].get<float>();
    }
    static Json Write(const V& v, const FieldWriter&) {
        Json a = Json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
};
template <>
struct FieldCodec<Vec2> : VecCodec<2> {};
template <>
struct FieldCodec<Vec3> : VecCodec<3> {};
template <>
struct FieldCodec<Vec4> : VecCodec<4> {};

template <>
struct FieldCodec<Quat> {
    static FieldError Check(const Json& v, const FieldCheckContext&) { return detail::CheckFloats(v, 3, 3); }
    static void Read(const Json& v, Quat& out, const FieldResolver&) {
        out = EulerToQuat({v[0].get<float>(), v[1].get<float>(), v[2].get<float>()});
    }
    static Json Write(const Quat& q, const FieldWriter&) {
        const Vec3 e = QuatToEuler(q);
        return Json::array({e.x, e.y, e.z});
    }
};

template <>
struct FieldCodec<Color> {
    static FieldError Check(const Json& v, const FieldCheckContext&) { return detail::CheckColor(v); }
    static void Read(const Json& v, Color& out, const FieldResolver&) { out = detail::ReadColor(v); }
    static Json Write(const Color& c, const FieldWriter&) { return Json::array({c.r, c.g, c.b, c.a}); }
};

template <>
struct FieldCodec<AssetRef> {
    static FieldError Check(const Json& v, const FieldCheckContext& ctx) {
        if (v.is_null()) return FieldError{};
        if (!v.is_string()) return "expected an asset key (a string) or null";
        if (ctx.hasAsset && !v.get<std::string>().empty() && !ctx.hasAsset(v.get<std::string>()))
            return "no asset with the key '" + v.get<std::string>() + "'";
        return FieldError{};
    }
    static void Read(const Json& v, AssetRef& out, const FieldResolver&) {
        out.key = v.is_null() ? std::string() : v.get<std::string>();
    }
    static Json Write(const AssetRef& v, const FieldWriter&) { return v.empty() ? Json() : Json(v.key); }
};

template <>
struct FieldCodec<LayerMask> {
    static FieldError Check(const Json& v, const FieldCheckContext& ctx) { return detail::CheckLayerMask(v, ctx); }
    static void Read(const Json& v, LayerMask& out, const FieldResolver& r) {
        out = detail::ReadLayerMask(v, r.layers);
    }
    static Json Write(const LayerMask& v, const FieldWriter&) { return v.bits; }
};

// A template so that its body is compiled where GameObject is complete.
template <class G>
struct FieldCodec<Handle<G>, std::enable_if_t<std::is_same_v<G, GameObject>>> {
    static FieldError Check(const Json& v, const FieldCheckContext& ctx) { return detail::CheckRef(v, ctx, nullptr); }
    static void Read(const Json& v, Handle<G>& out, const FieldResolver& r) {
        out = v.is_null() ? Handle<G>() : Handle<G>(r.object(v));
    }
    static Json Write(const Handle<G>& v, const FieldWriter& w) { return v ? w.object(v.Get()) : Json(); }
};

template <class T>
struct FieldCodec<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static bool IsA(const Component& c) {
        // A Handle<Component> takes any component (and GCC rejects the cast of a reference that
        // cannot be null compared against null).
        if constexpr (std::is_same_v<T, Component>) {
            return true;
        } else {
            return dynamic_cast<const T*>(&c) != nullptr;
        }
    }
    static FieldError Check(const Json& v, const FieldCheckContext& ctx) {
        const std::function<bool(const Component&)> isA = &IsA;
        return detail::CheckRef(v, ctx, &isA);
    }
    static void Read(const Json& v, Handle<T>& out, const FieldResolver& r) {
        out = v.is_null() ? nullptr : static_cast<T*>(r.component(v, &IsA));
    }
    static Json Write(const Handle<T>& v, const FieldWriter& w) { return v ? w.component(v.Get()) : Json(); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static FieldError Check(const Json& v, const FieldCheckContext& ctx) {
        if (!v.is_array()) return "expected a list";
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (FieldError e = FieldCodec<T>::Check(v[i], ctx)) return "item " + std::to_string(i) + ": " + *e;
        }
        return FieldError{};
    }
    static void Read(const Json& v, std::vector<T>& out, const FieldResolver& r) {
        out.clear();
        out.reserve(v.size());
        for (const Json& item : v) {
            T value{};
            FieldCodec<T>::Read(item, value, r);
            out.push_back(std::move(value));
        }
    }
    static Json Write(const std::vector<T>& v, const FieldWriter& w) {
        Json a = Json::array();
        for (const T& item : v) a.push_back(FieldCodec<T>::Write(item, w));
        return a;
    }
};

// An enum field; written in data by the names given at registration.
template <class E>
struct EnumNames {
    std::vector<std::pair<std::string, E>> names;

    FieldError Check(const Json& v) const {
        if (v.is_string()) {
            for (const auto& [n, e] : names)
                if (n == v.get<std::string>()) return FieldError{};
            std::string known;
            for (const auto& [n, e] : names) known += (known.empty() ? "" : ", ") + n;
            return "unknown value '" + v.get<std::string>() + "' (one of: " + known + ")";
        }
        return "expected one of the names of the enumeration";
    }
    E Read(const Json& v) const {
        for (const auto& [n, e] : names)
            if (n == v.get<std::string>()) return e;
        return names.front().second;
    }
    Json Write(E value) const {
        for (const auto& [n, e] : names)
            if (e == value) return n;
        return static_cast<long long>(value);
    }
};

}  // namespace ew
