/*
 * Converts constraint sets between scene data and bit flags, with one name table behind checking,
 * reading and writing. Check has to accept a value before Read gets it, because Read uses each
 * name lookup without testing it for null.
 */
#include "platform/physics/PhysicsTypes.h"

namespace ew {

const std::vector<std::pair<std::string, RigidbodyConstraints>>& RigidbodyConstraintNames() {
    using C = RigidbodyConstraints;
    static const std::vector<std::pair<std::string, C>> names = {
        {"FreezePositionX", C::FreezePositionX},
        {"FreezePositionY", C::FreezePositionY},
        {"FreezePositionZ", C::FreezePositionZ},
        {"FreezeRotationX", C::FreezeRotationX},
        {"FreezeRotationY", C::FreezeRotationY},
        {"FreezeRotationZ", C::FreezeRotationZ},
        {"FreezePosition", C::FreezePosition},
        {"FreezeRotation", C::FreezeRotation},
        {"FreezeAll", C::FreezeAll},
        {"None", C::None},
    };
    return names;
}

namespace {
// The result points into the static table, so it stays valid after the return.
const RigidbodyConstraints* FindConstraint(const std::string& name) {
    for (const auto& [n, c] : RigidbodyConstraintNames())
        if (n == name) return &c;
    return nullptr;
}
}  // namespace

FieldError FieldCodec<RigidbodyConstraints>::Check(const Json& v, const FieldCheckContext&) {
    if (v.is_number_integer()) {
        const auto n = v.get<long long>();
        // Only bits 1 to 6 may be set: 6 passes (position X and Y), while 1 and 128 fail.
        if (n < 0 || (static_cast<unsigned long long>(n) &
                      ~static_cast<unsigned long long>(RigidbodyConstraints::FreezeAll)))
            return "expected a set of constraint bits (0 to 126, even)";
        return FieldError{};
    }
    if (!v.is_array()) return "expected a number or a list of constraint names";
    // An empty list passes and is read as None.
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_string() || !FindConstraint(v[i].get<std::string>())) {
            std::string known;
            for (const auto& [n, c] : RigidbodyConstraintNames()) known += (known.empty() ? "" : ", ") + n;
            return "item " + std::to_string(i) + ": expected one of: " + known;
        }
    }
    return FieldError{};
}

void FieldCodec<RigidbodyConstraints>::Read(const Json& v, RigidbodyConstraints& out, const FieldResolver&) {
    if (v.is_number_integer()) {
        out = static_cast<RigidbodyConstraints>(v.get<std::uint32_t>());
        return;
    }
    out = RigidbodyConstraints::None;
    // Names are combined with OR, so repeated or overlapping ones do no harm.
    for (const Json& item : v) out = out | *FindConstraint(item.get<std::string>());
}

Json FieldCodec<RigidbodyConstraints>::Write(const RigidbodyConstraints& v, const FieldWriter&) {
    Json list = Json::array();
    for (const auto& [n, c] : RigidbodyConstraintNames()) {
        const auto bits = static_cast<std::uint32_t>(c);
        // A single bit ANDed with itself minus one gives 0: FreezePositionY is 4 & 3 = 0 and is
        // kept, FreezePosition is 14 & 13 = 12 and is skipped. FreezeAll is thus written as six
        // names, None as an empty list, and both read back to the same bits.
        if (bits != 0 && (bits & (bits - 1)) == 0 && HasAny(v, c)) list.push_back(n);  // single axes only
    }
    return list;
}

}  // namespace ew
