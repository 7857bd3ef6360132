#pragma once
// A clock that only moves when told to, for scripted runs and tests.
//
// The local date keeps a fixed whole-day offset from the UTC date, chosen at construction so that
// the given local date holds; so the local day turns over exactly when the UTC day does, and
// Advance across UTC midnight moves both dates by the same number of days.
#include <cstdint>
#include <string_view>

#include "platform/device/Clock.h"

namespace ew {

class FixedClock : public Clock {
public:
    // utc as "YYYY-MM-DDTHH:MM:SSZ" (see ParseUtcTicks), localDate as year*10000+month*100+day;
    // throws std::invalid_argument for either one malformed.
    FixedClock(std::string_view utc, int localDate);

    std::int64_t UtcTicks() const override { return ticks_; }
    int LocalDate() const override;

    // Moves the time by seconds (negative goes back), rounded to the nearest tick; throws
    // std::invalid_argument when it would leave the years 1 to 9999 or seconds is not finite.
    void Advance(double seconds);

private:
    std::int64_t ticks_;
    std::int64_t localDayOffset_;  // local day number minus UTC day number
};

}  // namespace ew
