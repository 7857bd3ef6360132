/*
 * Checks JSON values for numbers, references, layer masks and colours, and converts the last two.
 * A check returns an empty FieldError when the value fits and a message otherwise. The readers
 * repeat none of the checks, so they must only be given values that passed the matching one.
 */
#include "platform/core/Fields.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/core/Layers.h"

namespace ew::detail {

FieldError CheckNumber(const Json& v, double max) {
    if (!v.is_number()) return "expected a number";
    // Has to come before the range test: a NaN compares false with everything and would pass it.
    if (!std::isfinite(v.get<double>())) return "expected a finite number";
    if (std::abs(v.get<double>()) > max) return "the number is out of range";
    return FieldError{};
}

FieldError CheckFloats(const Json& v, std::size_t minCount, std::size_t maxCount) {
    // Wording for the message: "3" when both counts are 3, "3 to 4" for 3 and 4.
    const std::string want = minCount == maxCount ? std::to_string(minCount)
                                                  : std::to_string(minCount) + " to " + std::to_string(maxCount);
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) return "expected a list of " + want + " numbers";
    // The limit is float's, not double's: 1e39 is a fine double but lies beyond the largest float,
    // about 3.4e38.
    for (const Json& x : v)
        if (CheckNumber(x, std::numeric_limits<float>::max())) return "expected a list of " + want + " numbers";
    return FieldError{};
}

// A null isA accepts any object. The lookups run only if the context supplies them; without them
// just the shape of the reference is checked.
FieldError CheckRef(const Json& v, const FieldCheckContext& ctx, const std::function<bool(const Component&)>* isA) {
    if (v.is_null()) return FieldError{};
    if (!v.is_object() || !v.contains("ref") || !(v["ref"].is_string() || v["ref"].is_number_integer()))
        return "expected a reference {\"ref\": id} or null";
    // A numeric id is looked up by its decimal text, so {"ref": 12} and {"ref": "12"} name the
    // same object.
    const std::string id = v["ref"].is_string() ? v["ref"].get<std::string>() : v["ref"].dump();
    if (ctx.hasObject && !ctx.hasObject(id)) return "no object with id " + id + " in this file";
    if (isA && ctx.hasComponent && !ctx.hasComponent(id, *isA))
        return "object " + id + " has no component of the referenced type";
    return FieldError{};
}

FieldError CheckLayerMask(const Json& v, const FieldCheckContext& ctx) {
    if (v.is_number_integer()) {
        const auto n = v.get<long long>();
        // Covers both the signed and the unsigned 32-bit range, so a mask with all bits set may be
        // written as -1 or as 4294967295.
        if (n < -2147483648LL || n > 4294967295LL) return "layer mask out of 32-bit range";
        return FieldError{};
    }
    if (!v.is_array()) return "expected a layer mask (a number or a list of layer names)";
    for (const Json& name : v) {
        if (!name.is_string()) return "expected a list of layer names";
        if (ctx.layers && !ctx.layers->IndexOf(name.get<std::string>()))
            return "unknown layer '" + name.get<std::string>() + "'";
    }
    return FieldError{};
}

LayerMask ReadLayerMask(const Json& v, const LayerTable* layers) {
    LayerMask mask;
    if (v.is_number_integer()) {
        // The conversion wraps modulo 2^32, which turns -1 into 0xFFFFFFFF.
        mask.bits = static_cast<std::uint32_t>(v.get<long long>());
        return mask;
    }
    // Each name sets the bit at its layer's index: layers 0 and 3 give 1 | 8 = 9. An unknown name
    // adds nothing, and without a table the mask stays as it started.
    for (const Json& name : v)
        if (layers)
            if (auto i = layers->IndexOf(name.get<std::string>())) mask.bits |= 1u << *i;
    return mask;
}

namespace {
bool IsHexColor(const std::string& s) {
    // '#' plus six digits, or eight with alpha.
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    for (std::size_t i = 1; i < s.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}
}  // namespace

FieldError CheckColor(const Json& v) {
    if (v.is_string()) {
        return IsHexColor(v.get<std::string>()) ? FieldError{} : "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"";
    }
    // List components are not held to 0..1; any number that fits a float passes.
    if (CheckFloats(v, 3, 4)) return "expected a colour: [r, g, b], [r, g, b, a] or \"#RRGGBB\"";
    return FieldError{};
}

Color ReadColor(const Json& v) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        // Turns the two hex digits at a position into 0..1. Positions start at 1 to skip the '#',
        // so "#FF8000" gives 255/255 = 1, 128/255 = about 0.502 and 0, with alpha 1 because there
        // are no digits for it.
        auto byte = [&](std::size_t at) { return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f; };
        return Color{byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
    }
    return Color{v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
}

}  // namespace ew::detail
