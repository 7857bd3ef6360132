/*
 * Converts between calendar dates, day numbers, YYYYMMDD integers and 100 ns tick counts, and
 * reads UTC text into ticks. Day numbers are the meeting point: ticks are built from a day number
 * plus the seconds of the day. The conversions use integer arithmetic and share no state. Parsing
 * checks the layout from left to right first and the ranges afterwards, so the tick arithmetic
 * only sees a real date and time.
 */
#include "platform/device/Calendar.h"

#include <array>
#include <stdexcept>
#include <string>

namespace ew {

namespace {

// The month must be 1 to 12, since it indexes the table unchecked; IsValidDate tests it before
// calling.
int DaysInMonth(int year, int month) {
    static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

// Floor division, so days before 0001-01-01 still map to the right era.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    // Integer division truncates towards zero, so -1 / 400 gives 0; the comparison subtracts one
    // when the signs differ and a remainder exists, giving -1.
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

// Days from 0000-03-01 to 0001-01-01: counting years from March puts the leap day last (Hinnant).
constexpr std::int64_t kDaysFromMarchZeroToYearOne = 306;

// Escapes the backslash as well as unprintable bytes, so an escape in the message can't be
// confused with literal text; a newline becomes \x0A.
std::string Printable(std::string_view text) {
    std::string out;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F && c != '\\') {
            out += c;
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 0xF];
        }
    }
    return out;
}

[[noreturn]] void Reject(std::string_view text, const std::string& why) {
    throw std::invalid_argument("invalid UTC time \"" + Printable(text) + "\": " + why +
                                " (expected YYYY-MM-DDTHH:MM:SSZ)");
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The length test comes before the read, so text that is too short is rejected like a wrong
// character. Positions count from 0.
int Digits(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (i >= text.size() || !IsDigit(text[i]))
            Reject(text, "expected a digit at position " + std::to_string(i));
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

void Expect(std::string_view text, std::size_t at, char c) {
    if (at >= text.size() || text[at] != c)
        Reject(text, std::string("expected '") + c + "' at position " + std::to_string(at));
}

}  // namespace

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

bool IsValidDate(const CivilDate& date) {
    return date.year >= 1 && date.year <= 9999 && date.month >= 1 && date.month <= 12 && date.day >= 1 &&
           date.day <= DaysInMonth(date.year, date.month);
}

std::int64_t DayNumber(const CivilDate& date) {
    // January and February count as the end of the previous year, which puts the leap day last.
    const std::int64_t y = static_cast<std::int64_t>(date.year) - (date.month <= 2 ? 1 : 0);
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t m = date.month;
    // Days before the month in a year starting in March: 0 for March, 31 for April, 306 for
    // January.
    const std::int64_t dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + date.day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era is 400 years, or 146,097 days. 1970-01-01 has y 1969, era 4, year of era 369 and day
    // of year 306, so day of era 135,080 and result 719,162.
    return era * 146'097 + dayOfEra - kDaysFromMarchZeroToYearOne;
}

CivilDate DateOfDayNumber(std::int64_t dayNumber) {
    const std::int64_t z = dayNumber + kDaysFromMarchZeroToYearOne;
    const std::int64_t era = FloorDiv(z, 146'097);
    const std::int64_t dayOfEra = z - era * 146'097;
    // Takes out the leap days before dividing by 365. The last day of an era, 146,096, gives
    // 145,999 / 365 = 399 and not 400.
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Inverts the month formula of DayNumber: day of year 306 gives 10, which is January, and the
    // year then goes up by one.
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {static_cast<int>(year), static_cast<int>(month),
            static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1)};
}

int DateToNumber(const CivilDate& date) {
    return date.year * 10'000 + date.month * 100 + date.day;
}

CivilDate DateFromNumber(int number) {
    // 20261222 splits into 2026, 12 and 22; 20230229 splits as well but fails the validity test.
    const CivilDate date{number / 10'000, number / 100 % 100, number % 100};
    if (number < 0 || !IsValidDate(date))
        throw std::invalid_argument("invalid date number " + std::to_string(number) + " (expected YYYYMMDD)");
    return date;
}

// Checks no ranges: hour 24 would simply give midnight of the next day.
std::int64_t TicksFromUtc(const CivilDate& date, int hour, int minute, int second) {
    const std::int64_t seconds =
        static_cast<std::int64_t>(hour) * 3600 + static_cast<std::int64_t>(minute) * 60 + second;
    return DayNumber(date) * kTicksPerDay + seconds * kTicksPerSecond;
}

std::int64_t ParseUtcTicks(std::string_view text) {
    CivilDate date;
    date.year = Digits(text, 0, 4);
    Expect(text, 4, '-');
    date.month = Digits(text, 5, 2);
    Expect(text, 7, '-');
    date.day = Digits(text, 8, 2);
    Expect(text, 10, 'T');
    const int hour = Digits(text, 11, 2);
    Expect(text, 13, ':');
    const int minute = Digits(text, 14, 2);
    Expect(text, 16, ':');
    const int second = Digits(text, 17, 2);

    std::size_t at = 19;
    std::int64_t fraction = 0;
    if (at < text.size() && text[at] == '.') {
        std::size_t digits = 0;
        for (++at; at < text.size() && IsDigit(text[at]); ++at, ++digits) {
            // Tested before the digit is added, so an eighth digit is refused, not rounded away.
            if (digits == 7) Reject(text, "more than 7 fraction digits");
            fraction = fraction * 10 + (text[at] - '0');
        }
        if (digits == 0) Reject(text, "expected a digit at position " + std::to_string(at));
        // Pads to seven places so that the fraction counts ticks: ".25" becomes 2,500,000.
        for (; digits < 7; ++digits) fraction *= 10;
    }
    Expect(text, at, 'Z');
    if (at + 1 != text.size()) Reject(text, "unexpected text after 'Z'");

    if (date.year < 1) Reject(text, "year 0000 is before the first tick");
    if (date.month < 1 || date.month > 12)
        Reject(text, "month " + std::to_string(date.month) + " out of range");
    // Year and month have passed by now, so only the day can fail here.
    if (!IsValidDate(date)) Reject(text, "day " + std::to_string(date.day) + " does not exist in that month");
    if (hour > 23) Reject(text, "hour " + std::to_string(hour) + " out of range");
    if (minute > 59) Reject(text, "minute " + std::to_string(minute) + " out of range");
    if (second > 59)
        Reject(text, "second " + std::to_string(second) + " out of range (leap seconds are not counted)");
    return TicksFromUtc(date, hour, minute, second) + fraction;
}

}  // namespace ew
