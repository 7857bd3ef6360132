#pragma once
// A number field of the rope data that refuses values outside [Lo, Hi] when its file is read, so a
// rope of no segments or of no mass never reaches the simulation.
#include <cmath>
#include <string>

#include "platform/core/Fields.h"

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

}  // namespace ew
