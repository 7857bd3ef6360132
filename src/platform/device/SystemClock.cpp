#include "platform/device/SystemClock.h"

#include <chrono>
#include <ctime>

#include "platform/device/Calendar.h"

namespace ew {

std::int64_t SystemClock::UtcTicks() const {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>;
    // Since C++20 the system clock's epoch is 1970-01-01T00:00:00Z.
    const auto sinceUnixEpoch =
        std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
    return kUnixEpochTicks + sinceUnixEpoch.count();
}

int SystemClock::LocalDate() const {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) {
        // Without a usable time zone the UTC date is the best guess.
        return DateToNumber(DateOfDayNumber(UtcTicks() / kTicksPerDay));
    }
    return DateToNumber({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday});
}

}  // namespace ew
