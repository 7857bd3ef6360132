/*
 * Checks the conversions between UTC text, calendar dates, day numbers and ticks against a slow
 * count that adds up years and months one by one. Day 0 and tick 0 both fall on 0001-01-01, and a
 * second has 10,000,000 ticks. The parser is strict, so the rejected texts are tested along with
 * the part of the message that tells the reason.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/device/Calendar.h"

namespace ew {
namespace {

// An independent count: whole years, then whole months, then days, one at a time.
bool ReferenceLeap(int y) {
    return y % 400 == 0 || (y % 4 == 0 && y % 100 != 0);
}

// Counts the days before the date, hence the final day - 1: 0001-01-01 gives 0 and 0001-12-31
// gives 334 + 30 = 364. The date itself is not validated, so callers must pass a real one.
std::int64_t ReferenceDays(int year, int month, int day) {
    static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::int64_t days = 0;
    for (int y = 1; y < year; ++y) days += ReferenceLeap(y) ? 366 : 365;
    for (int m = 1; m < month; ++m) days += kMonthDays[m - 1] + (m == 2 && ReferenceLeap(year) ? 1 : 0);
    return days + day - 1;
}

// Folds days, hours and minutes into minutes before scaling to ticks; one minute past midnight on
// day 0 gives 600,000,000. The 64-bit day count keeps the product from overflowing an int.
std::int64_t ReferenceTicks(int year, int month, int day, int hour, int minute, int second) {
    return ((ReferenceDays(year, month, day) * 24 + hour) * 60 + minute) * 60 * 10'000'000LL +
           second * 10'000'000LL;
}

struct TickCase {
    const char* text;
    int year, month, day, hour, minute, second;
};

TEST(Calendar, TicksMatchAnIndependentDayCount) {
    const TickCase cases[] = {
        {"0001-01-01T00:00:00Z", 1, 1, 1, 0, 0, 0},       {"0001-12-31T23:59:59Z", 1, 12, 31, 23, 59, 59},
        {"1900-03-01T00:00:00Z", 1900, 3, 1, 0, 0, 0},    {"1970-01-01T00:00:00Z", 1970, 1, 1, 0, 0, 0},
        {"2000-02-29T12:00:00Z", 2000, 2, 29, 12, 0, 0},  {"2024-02-29T23:59:59Z", 2024, 2, 29, 23, 59, 59},
        {"2026-12-22T09:30:00Z", 2026, 12, 22, 9, 30, 0}, {"9999-12-31T23:59:59Z", 9999, 12, 31, 23, 59, 59},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::int64_t expected = ReferenceTicks(c.year, c.month, c.day, c.hour, c.minute, c.second);
        EXPECT_EQ(ParseUtcTicks(c.text), expected);
        EXPECT_EQ(TicksFromUtc({c.year, c.month, c.day}, c.hour, c.minute, c.second), expected);
    }
}

TEST(Calendar, EpochConstantsMatchTheDayCount) {
    EXPECT_EQ(kUnixEpochTicks, ReferenceTicks(1970, 1, 1, 0, 0, 0));
    // The .NET value of DateTime.UnixEpoch.Ticks, a published anchor.
    EXPECT_EQ(kUnixEpochTicks, 621'355'968'000'000'000LL);
    // The end is exclusive: the first tick of year 10000, one past the last tick of 9999.
    EXPECT_EQ(kTicksEnd, ReferenceTicks(10000, 1, 1, 0, 0, 0));
}

// The first digit after the point is worth 1,000,000 ticks and the seventh is worth one, so short
// fractions count as if padded with zeros on the right.
TEST(Calendar, FractionDigitsAddTicks) {
    const std::int64_t base = ReferenceTicks(2026, 12, 22, 9, 30, 0);
    EXPECT_EQ(ParseUtcTicks("2026-12-22T09:30:00.5Z"), base + 5'000'000);
    EXPECT_EQ(ParseUtcTicks("2026-12-22T09:30:00.0000001Z"), base + 1);
    EXPECT_EQ(ParseUtcTicks("2026-12-22T09:30:00.1234567Z"), base + 1'234'567);
}

TEST(Calendar, DayNumbersRoundTripAcrossCenturies) {
    // Daily over two leap-rule boundaries (1900 not leap, 2000 leap, 2100 not leap).
    CivilDate expected{1899, 1, 1};
    const std::int64_t last = ReferenceDays(2101, 12, 31);
    for (std::int64_t n = ReferenceDays(1899, 1, 1); n <= last; ++n) {
        const CivilDate date = DateOfDayNumber(n);
        // An ASSERT, because expected is stepped along with n and one mismatch would otherwise
        // repeat for the remaining days.
        ASSERT_EQ(date, expected) << "day number " << n;
        ASSERT_EQ(DayNumber(date), n);
        // The month ends where the next day is not a valid date, so this stepping relies on
        // IsValidDate, while the day numbers come from the reference count.
        const bool monthEnds = !IsValidDate({expected.year, expected.month, expected.day + 1});
        if (!monthEnds) {
            ++expected.day;
        } else if (expected.month < 12) {
            expected = {expected.year, expected.month + 1, 1};
        } else {
            expected = {expected.year + 1, 1, 1};
        }
    }
    EXPECT_EQ(DateOfDayNumber(0), (CivilDate{1, 1, 1}));
    EXPECT_EQ(DateOfDayNumber(ReferenceDays(9999, 12, 31)), (CivilDate{9999, 12, 31}));
}

TEST(Calendar, DateNumbers) {
    EXPECT_EQ(DateToNumber({2026, 12, 22}), 20261222);
    EXPECT_EQ(DateFromNumber(20240229), (CivilDate{2024, 2, 29}));
    EXPECT_EQ(DateFromNumber(10101), (CivilDate{1, 1, 1}));
    // The digits are year, month and day, so 10101 above is 0001-01-01 without its leading zeros.
    // Here 100000101 would be year 10000, and 19000229 fails because 1900 is no leap year.
    for (int bad : {20250229, 20241301, 20240100, 20240431, 0, -20240101, 100000101, 19000229}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(DateFromNumber(bad), std::invalid_argument);
    }
}

struct BadText {
    std::string text;
    const char* reason;  // a part of the message
};

TEST(Calendar, MalformedTextIsRejectedWithTheReason) {
    // Positions count from 0: a bare date has 10 characters, so its text breaks off at position
    // 10, and in 2026-1-22 the second month digit is missing at 6.
    const BadText cases[] = {
        {"", "position 0"},
        {"2026-12-22", "position 10"},
        {"2026-12-22T09:30:00", "'Z' at position 19"},
        {"2026-12-22T09:30:00z", "'Z' at position 19"},
        {"2026-12-22t09:30:00Z", "'T' at position 10"},
        {"2026-12-22 09:30:00Z", "'T' at position 10"},
        {"2026-12-22T09:30:00+01:00", "'Z' at position 19"},
        {"2026-12-22T09:30:00ZZ", "after 'Z'"},
        {"2026-1-22T09:30:00Z", "position 6"},
        {"+2026-12-22T09:30:00Z", "position 0"},
        {" 2026-12-22T09:30:00Z", "position 0"},
        {"20261222T093000Z", "'-' at position 4"},
        {"2026-12-22T09:30:00.Z", "digit at position 20"},
        {"2026-12-22T09:30:00.12345678Z", "more than 7"},
        {"2026-13-01T00:00:00Z", "month 13"},
        {"2026-00-10T00:00:00Z", "month 0"},
        {"2025-02-29T00:00:00Z", "day 29"},
        {"2026-04-31T00:00:00Z", "day 31"},
        {"0000-01-01T00:00:00Z", "year 0000"},
        {"2026-12-22T24:00:00Z", "hour 24"},
        {"2026-12-22T09:60:00Z", "minute 60"},
        {"2026-12-22T09:30:60Z", "leap second"},
        {"2026-12-22T09:30:00Z\n", "\\x0A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ParseUtcTicks(c.text);
            // Reached when the parser returned without throwing; an exception of another type is
            // not caught here and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace ew
