/*
 * Check, Read and Write give stage data its own field types. Check judges the raw JSON and returns
 * a message for the first fault it finds; Read converts without testing again, so it relies on a
 * Check that passed. Write gives back the shape that Read takes.
 */
#include "stage/StageFields.h"

#include <cmath>
#include <string>

namespace ew {

namespace {

// Seconds a stage waits or moves: from 0 to a day.
constexpr double kMaxSeconds = 86400;

// The type test must come first, as get<double>() throws on a value such as a string.
bool IsSeconds(const Json& v, double min) {
    return v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= min &&
           v.get<double>() <= kMaxSeconds;
}

}  // namespace

FieldError FieldCodec<StageSeconds>::Check(const Json& v, const FieldCheckContext&) {
    if (!IsSeconds(v, 0)) return "expected seconds from 0 to 86400";
    return FieldError{};
}

FieldError FieldCodec<PathLegs>::Check(const Json& v, const FieldCheckContext&) {
    if (!v.is_array() || v.size() < 2)
        return "expected a path of at least two legs [{\"to\": [x, y, z], \"seconds\": s}, ...]";
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Json& leg = v[i];
        const std::string item = "leg " + std::to_string(i) + ": ";
        // The size test refuses extra keys, so a misspelt or surplus entry beside the two is
        // reported and not ignored.
        if (!leg.is_object() || !leg.contains("to") || !leg.contains("seconds") || leg.size() != 2)
            return item + "expected {\"to\": [x, y, z], \"seconds\": s}";
        // Messages are nested by prefix, counting legs from 0: a bad point in the second leg reads
        // "leg 1: to: ...".
        if (FieldError e = detail::CheckFloats(leg["to"], 3, 3)) return item + "to: " + *e;
        // IsSeconds accepts its lower bound, so 0 has to be refused separately: a leg needs time
        // to move, whereas a start delay may be 0.
        if (!IsSeconds(leg["seconds"], 0) || leg["seconds"].get<double>() == 0)
            return item + "seconds: expected seconds above 0, at most 86400";
    }
    return FieldError{};
}

void FieldCodec<PathLegs>::Read(const Json& v, PathLegs& out, const FieldResolver&) {
    // Drops the legs already there, such as a component's default path, so that the data replaces
    // them and is not added to them.
    out.legs.clear();
    for (const Json& leg : v)
        out.legs.push_back(
            {Vec3(leg["to"][0].get<float>(), leg["to"][1].get<float>(), leg["to"][2].get<float>()),
             leg["seconds"].get<float>()});
}

Json FieldCodec<PathLegs>::Write(const PathLegs& v, const FieldWriter&) {
    Json legs = Json::array();
    for (const PathLeg& leg : v.legs)
        legs.push_back({{"to", {leg.to.x, leg.to.y, leg.to.z}}, {"seconds", leg.seconds}});
    return legs;
}

}  // namespace ew
