/*
 * Holds a UTC tick count that only Advance changes, and derives the local date from it through a
 * whole-day offset.
 */
#include "platform/device/FixedClock.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/device/Calendar.h"

namespace ew {

namespace {

[[noreturn]] void RejectAdvance(double seconds) {
    throw std::invalid_argument("cannot advance the clock by " + std::to_string(seconds) +
                                " s: the time would leave the years 1 to 9999");
}

}  // namespace

// ticks_ is declared first, so it is set before the offset reads it. UTC 2026-12-22 with local
// date 20261223 gives offset 1.
FixedClock::FixedClock(std::string_view utc, int localDate)
    : ticks_(ParseUtcTicks(utc)),
      localDayOffset_(DayNumber(DateFromNumber(localDate)) - ticks_ / kTicksPerDay) {}

int FixedClock::LocalDate() const {
    return DateToNumber(DateOfDayNumber(ticks_ / kTicksPerDay + localDayOffset_));
}

void FixedClock::Advance(double seconds) {
    const double ticks = std::round(seconds * static_cast<double>(kTicksPerSecond));
    // A coarse check in doubles first, so an out-of-range value never reaches the integer conversion.
    if (!std::isfinite(ticks) || ticks < -static_cast<double>(ticks_) ||
        ticks > static_cast<double>(kTicksEnd - ticks_)) {
        RejectAdvance(seconds);
    }
    const std::int64_t next = ticks_ + static_cast<std::int64_t>(ticks);
    // Doubles can't hold tick counts this large exactly, so the integer result is checked again
    // before ticks_ changes.
    if (next < 0 || next >= kTicksEnd) RejectAdvance(seconds);
    ticks_ = next;
}

}  // namespace ew
