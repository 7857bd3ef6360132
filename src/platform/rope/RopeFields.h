#pragma once
// A number field of the rope data that refuses values outside [Lo, Hi] when its file is read, so a
// rope of no segments or of no mass never reaches the simulation.
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace ew {

template <class T, auto Lo, auto Hi>
struct InRange {
    T value = static_cast<T>(Lo);
    operator T() const { return value; }  // NOLINT(google-explicit-constructor): reads as its number
};

template <class T, auto Lo, auto Hi>
struct FieldCodec<InRange<T, Lo, Hi>> {
    static FieldError Check(const Json& v, const FieldCheckContext&) {
        const bool whole = !std::is_floating_point_v<T>;
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < static_cast<double>(Lo) ||
            v.get<double>() > static_cast<double>(Hi) ||
            (whole && std::floor(v.get<double>()) != v.get<double>()))
            return std::string(whole ? "expected a whole number from " : "expected a number from ") +
                   Json(Lo).dump() + " to " + Json(Hi).dump();
        return FieldError{};
    }
    static void Read(const Json& v, InRange<T, Lo, Hi>& out, const FieldResolver&) { out.value = v.get<T>(); }
    static Json Write(const InRange<T, Lo, Hi>& v, const FieldWriter&) { return v.value; }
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
