/*
 * Converts between the wire's date text and milliseconds since 1970 by way of whole days plus a
 * time of day, all in UTC, so neither time zone nor locale matters. Parsing checks the shape, then
 * the ranges, then the calendar, and writes its output only once all three pass. Formatting writes
 * three fraction digits, so "00.5Z" comes back as "00.500Z".
 */
#include "platform/cloud/CloudDate.h"

#include <chrono>
#include <cstdio>

namespace ew {

namespace {

constexpr std::int64_t kMsPerSecond = 1000;
constexpr std::int64_t kMsPerDay = kMsPerSecond * 86'400;

// The value of the n digits at text[at...], or -1 when one of them is not a digit.
int Digits(std::string_view text, std::size_t at, std::size_t n) {
    int value = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

bool ParseCloudDate(std::string_view text, std::int64_t* unixMs) {
    // YYYY-MM-DDTHH:MM:SS then an optional fraction, then Z.
    if (text.size() < 20 || text.size() > 24 || text.back() != 'Z') return false;
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
        return false;
    const int year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    const int hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
    // A field with a non-digit is -1 here and fails its lower bound. The upper bounds of month and
    // day are left to date.ok().
    if (year < 1970 || month < 1 || day < 1 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59)
        return false;
    int ms = 0;
    // 22 characters leave one digit and 24 leave three; 21 leave none and are refused below.
    const std::size_t fractionDigits = text.size() - 20 == 0 ? 0 : text.size() - 21;
    if (text.size() > 20) {
        if (text[19] != '.' || fractionDigits == 0) return false;
        const int fraction = Digits(text, 20, fractionDigits);
        if (fraction < 0) return false;
        // Scales by the digit count: ".5" is 500 ms, ".05" is 50 and ".005" is 5.
        ms = fraction * (fractionDigits == 1 ? 100 : fractionDigits == 2 ? 10 : 1);
    } else if (text[19] != 'Z') {
        return false;
    }
    using namespace std::chrono;
    const year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                              std::chrono::day(static_cast<unsigned>(day))};
    // Refuses days the calendar lacks, such as 2023-02-29.
    if (!date.ok()) return false;
    const std::int64_t days = sys_days(date).time_since_epoch().count();
    *unixMs = days * kMsPerDay + (hour * 3600 + minute * 60 + second) * kMsPerSecond + ms;
    return true;
}

std::string FormatCloudDate(std::int64_t unixMs) {
    using namespace std::chrono;
    // Rounds down, where plain division would round towards zero: -1 gives day -1 and a rest of
    // 86399999, so 23:59:59.999 on 1969-12-31.
    const std::int64_t days = unixMs >= 0 ? unixMs / kMsPerDay : (unixMs - kMsPerDay + 1) / kMsPerDay;
    const std::int64_t rest = unixMs - days * kMsPerDay;
    const year_month_day date{sys_days(std::chrono::days(days))};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(rest / 3'600'000), static_cast<int>(rest / 60'000 % 60),
                  static_cast<int>(rest / 1000 % 60), static_cast<int>(rest % 1000));
    return text;
}

}  // namespace ew
