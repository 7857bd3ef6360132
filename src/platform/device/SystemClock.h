#pragma once
// The real clock: the system's UTC time and its local date in the system time zone.
#include "platform/device/Clock.h"

namespace ew {

class SystemClock : public Clock {
public:
    std::int64_t UtcTicks() const override;
    int LocalDate() const override;
};

}  // namespace ew
