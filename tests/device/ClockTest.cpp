/*
 * Pins down how a clock that tests move by hand and one that reads the machine's time report UTC
 * ticks and a local date. The first is built from a UTC text and a separate local date, advanced
 * by seconds, then compared with expected dates or exact tick counts. The second has no fixed
 * answer, so its readings are bracketed between two independent ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <stdexcept>

#include "platform/device/Calendar.h"
#include "platform/device/FixedClock.h"
#include "platform/device/SystemClock.h"

namespace ew {
namespace {

// The division drops the time of day and leaves a day number, which becomes a date written as a
// number, such as 20261222.
int UtcDate(const Clock& clock) {
    return DateToNumber(DateOfDayNumber(clock.UtcTicks() / kTicksPerDay));
}

TEST(FixedClock, StartsAtTheGivenTimeAndDate) {
    const FixedClock clock("2026-12-22T09:30:00Z", 20261222);
    EXPECT_EQ(clock.UtcTicks(), ParseUtcTicks("2026-12-22T09:30:00Z"));
    EXPECT_EQ(clock.LocalDate(), 20261222);
}

struct MidnightCase {
    const char* utc;
    int localDate;
    double seconds;
    int expectedUtcDate;
    int expectedLocalDate;
};

TEST(FixedClock, AdvanceAcrossMidnightMovesBothDatesByWholeDays) {
    // From 09:30 midnight is 14.5 h away, so one second less stays on the 22nd. The local date
    // turns together with the UTC day, so a starting gap is kept: 15 h on from UTC 22 and local 23
    // gives 23 and 24.
    const MidnightCase cases[] = {
        {"2026-12-22T09:30:00Z", 20261222, 14.5 * 3600 - 1, 20261222, 20261222},  // 23:59:59
        {"2026-12-22T09:30:00Z", 20261222, 14.5 * 3600, 20261223, 20261223},      // midnight
        {"2026-12-22T09:30:00Z", 20261223, 15 * 3600, 20261223, 20261224},        // local a day ahead
        {"2026-12-22T09:30:00Z", 20261221, 15 * 3600, 20261223, 20261222},        // local a day behind
        {"2026-12-31T23:59:59Z", 20261231, 1, 20270101, 20270101},
        {"2026-12-31T20:00:00Z", 20270101, 5 * 3600, 20270101, 20270102},
        {"2028-02-28T12:00:00Z", 20280228, 86'400, 20280229, 20280229},
        {"2026-12-22T09:30:00Z", 20261222, 3 * 86'400, 20261225, 20261225},
        {"2026-12-22T00:00:00Z", 20261222, -1, 20261221, 20261221},
        {"2027-03-01T00:00:00Z", 20270301, -1, 20270228, 20270228},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.utc << " local " << c.localDate << " +" << c.seconds << " s");
        FixedClock clock(c.utc, c.localDate);
        clock.Advance(c.seconds);
        EXPECT_EQ(UtcDate(clock), c.expectedUtcDate);
        EXPECT_EQ(clock.LocalDate(), c.expectedLocalDate);
    }
}

TEST(FixedClock, AdvanceRoundsToTicks) {
    FixedClock clock("2026-12-22T09:30:00Z", 20261222);
    const std::int64_t start = clock.UtcTicks();
    // A tick is 100 ns, so a quarter of a second is 2,500,000 ticks.
    clock.Advance(0.25);
    EXPECT_EQ(clock.UtcTicks(), start + 2'500'000);
    clock.Advance(0.00000004);  // below half a tick
    EXPECT_EQ(clock.UtcTicks(), start + 2'500'000);
    clock.Advance(-0.25);
    EXPECT_EQ(clock.UtcTicks(), start);
}

TEST(FixedClock, RejectsBadInputAndOutOfRangeAdvances) {
    EXPECT_THROW(FixedClock("2026-12-22T09:30Z", 20261222), std::invalid_argument);
    EXPECT_THROW(FixedClock("2026-12-22T09:30:00Z", 20261332), std::invalid_argument);

    FixedClock first("0001-01-01T00:00:00Z", 10101);
    // The first moment is tick 0, so even one tick back leaves the range. A refused advance must
    // leave the time as it was.
    EXPECT_THROW(first.Advance(-0.0000001), std::invalid_argument);
    EXPECT_EQ(first.UtcTicks(), 0);

    FixedClock last("9999-12-31T23:59:59Z", 99991231);
    const std::int64_t lastTicks = last.UtcTicks();
    // A whole second lands exactly on kTicksEnd, which is already outside; 9,999,999 ticks still
    // fit.
    EXPECT_THROW(last.Advance(1), std::invalid_argument);
    // Huge, NaN and infinite values must be refused before the conversion to an integer, which C++
    // leaves undefined for them.
    EXPECT_THROW(last.Advance(1e300), std::invalid_argument);
    EXPECT_THROW(last.Advance(std::numeric_limits<double>::quiet_NaN()), std::invalid_argument);
    EXPECT_THROW(last.Advance(-std::numeric_limits<double>::infinity()), std::invalid_argument);
    EXPECT_EQ(last.UtcTicks(), lastTicks);
    last.Advance(0.9999999);
    EXPECT_EQ(last.UtcTicks(), kTicksEnd - 1);
}

// Read through timespec_get, a path independent of std::chrono (std::time may use a coarser clock).
std::timespec Now() {
    std::timespec now{};
    std::timespec_get(&now, TIME_UTC);
    return now;
}

std::int64_t TicksOf(const std::timespec& t) {
    return kUnixEpochTicks + static_cast<std::int64_t>(t.tv_sec) * kTicksPerSecond + t.tv_nsec / 100;
}

int LocalDateOf(const std::timespec& t) {
    std::tm local{};
    if (localtime_r(&t.tv_sec, &local) == nullptr) return 0;
    // tm_year counts from 1900 and tm_mon from 0, so 126, 11 and 22 give 20261222.
    return (local.tm_year + 1900) * 10'000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

TEST(SystemClock, ReadsTheSystemTime) {
    const SystemClock clock;
    const std::timespec before = Now();
    const std::int64_t ticks = clock.UtcTicks();
    const int localDate = clock.LocalDate();
    const std::timespec after = Now();

    EXPECT_GE(ticks, TicksOf(before));
    EXPECT_LE(ticks, TicksOf(after));
    // Midnight may pass between the two outer readings, so either date is right.
    EXPECT_TRUE(localDate == LocalDateOf(before) || localDate == LocalDateOf(after)) << localDate;
}

}  // namespace
}  // namespace ew
