#pragma once
// Dates and UTC tick counts: 100 ns ticks since 0001-01-01T00:00:00Z in the proleptic Gregorian
// calendar, years 1 to 9999, leap seconds not counted.
#include <cstdint>
#include <string_view>

namespace ew {

inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
inline constexpr std::int64_t kTicksPerDay = kTicksPerSecond * 86'400;
// Ticks at 1970-01-01T00:00:00Z.
inline constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
// The first tick after 9999-12-31T23:59:59.9999999Z.
inline constexpr std::int64_t kTicksEnd = 3'155'378'976'000'000'000;

struct CivilDate {
    int year = 1;
    int month = 1;
    int day = 1;
    friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

bool IsLeapYear(int year);
// True for a real day between 0001-01-01 and 9999-12-31.
bool IsValidDate(const CivilDate& date);
// Days since 0001-01-01; any date of the proleptic calendar, valid or not, maps linearly.
std::int64_t DayNumber(const CivilDate& date);
CivilDate DateOfDayNumber(std::int64_t dayNumber);

// year*10000 + month*100 + day.
int DateToNumber(const CivilDate& date);
// Throws std::invalid_argument unless the number names a valid date.
CivilDate DateFromNumber(int number);

std::int64_t TicksFromUtc(const CivilDate& date, int hour, int minute, int second);

// Reads exactly "YYYY-MM-DDTHH:MM:SSZ", optionally with 1 to 7 fraction digits before the Z
// ("2026-12-22T09:30:00.25Z"); no offsets, no lower-case letters, no leap second. Throws
// std::invalid_argument naming the text and what is wrong with it.
std::int64_t ParseUtcTicks(std::string_view text);

}  // namespace ew
