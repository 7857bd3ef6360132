#pragma once
// Wall-clock time for game rules that depend on the date (daily rewards, seasonal content).
#include <cstdint>

namespace ew {

class Clock {
public:
    virtual ~Clock() = default;
    // 100 ns ticks since 0001-01-01T00:00:00Z (see Calendar.h).
    virtual std::int64_t UtcTicks() const = 0;
    // The date where the player is, as year*10000 + month*100 + day.
    virtual int LocalDate() const = 0;
};

}  // namespace ew
