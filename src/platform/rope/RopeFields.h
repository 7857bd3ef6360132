#pragma once
// Checked fields of the rope data: numbers that refuse values outside their limits when their file is
// read, so a rope of no segments or of no mass never reaches the simulation, and the rope's line.
#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace ew {

// Limits name their bounds: struct L { static constexpr int kMin = 1, kMax = 9; }.
template <class Limits>
struct InRange {
    using Value = std::remove_const_t<decltype(Limits::kMin)>;
    Value value = Limits::kMin;
    operator Value() const { return value; }  // NOLINT(google-explicit-constructor): reads as its number
};

template <class Limits>
struct FieldCodec<InRange<Limits>> {
    using Value = typename InRange<Limits>::Value;
    static FieldError Check(const Json& v, const FieldCheckContext&) {
        constexpr bool kWhole = !std::is_floating_point_v<Value>;
        const auto lo = static_cast<double>(Limits::kMin), hi = static_cast<double>(Limits::kMax);
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < lo || v.get<double>() > hi ||
            (kWhole && std::floor(v.get<double>()) != v.get<double>()))
            return std::string(kWhole ? "expected a whole number from " : "expected a number from ") +
                   Json(Limits::kMin).dump() + " to " + Json(Limits::kMax).dump();
        return FieldError{};
    }
    static void Read(const Json& v, InRange<Limits>& out, const FieldResolver&) { out.value = v.get<Value>(); }
    static Json Write(const InRange<Limits>& v, const FieldWriter&) { return v.value; }
};

struct RopeSegmentLimits {
    static constexpr int kMin = 1, kMax = 1000;
};
struct RopeMassLimits {
    static constexpr float kMin = 0.001f, kMax = 10000.0f;
};
struct RopeStiffnessLimits {
    static constexpr float kMin = 0.01f, kMax = 1.0f;
};
struct RopeIterationLimits {
    static constexpr int kMin = 1, kMax = 100;
};
// A particle index; negative counts from the end.
struct RopeParticleLimits {
    static constexpr int kMin = -(RopeSegmentLimits::kMax + 1), kMax = RopeSegmentLimits::kMax;
};

// The line a rope is laid out along: at least two points, in the rope object's space; in data
// [[x, y, z], ...]. Points that repeat the one before add nothing.
struct RopePoints {
    std::vector<Vec3> points;
};

template <>
struct FieldCodec<RopePoints> {
    static FieldError Check(const Json& v, const FieldCheckContext& ctx) {
        if (!v.is_array() || v.size() < 2) return "expected at least two points [[x, y, z], [x, y, z], ...]";
        if (FieldError e = FieldCodec<std::vector<Vec3>>::Check(v, ctx)) return e;
        double length = 0;
        for (std::size_t i = 1; i < v.size(); ++i) {
            double d2 = 0;
            for (std::size_t k = 0; k < 3; ++k) {
                const double d = v[i][k].get<double>() - v[i - 1][k].get<double>();
                d2 += d * d;
            }
            length += std::sqrt(d2);
        }
        if (!(length > 1e-3)) return "expected points that are not all in one place";
        return FieldError{};
    }
    static void Read(const Json& v, RopePoints& out, const FieldResolver& r) {
        FieldCodec<std::vector<Vec3>>::Read(v, out.points, r);
    }
    static Json Write(const RopePoints& v, const FieldWriter& w) { return FieldCodec<std::vector<Vec3>>::Write(v.points, w); }
};

}  // namespace ew
