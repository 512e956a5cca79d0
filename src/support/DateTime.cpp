// Portable date-time arithmetic. Any thread.
#include "DateTime.h"

#include <cmath>

#include "Str.h"

namespace {
// Days from 1970-01-01 for a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February are moved into the previous year, so each counted year starts in March
    // and a leap day falls at its end. For 1970-01-01 this gives y 1969, era 4, doy 306, doe
    // 135080 and the result 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    // Floors the era for negative day counts too, so doe stays within 0..146096.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Months 1 and 2 belong to the March-based year counted by yoe, so they add one to the civil
    // year.
    y = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
}

constexpr int64_t kEpochOffsetDays = 25569; // 1899-12-30 .. 1970-01-01
constexpr int64_t kMsPerDay = 86400000;
} // namespace

TDateTime EncodeDateTime(const TDateTimeParts& p) {
    // Example: 1970-01-01 12:00 gives days 0 + 25569 and ms 43200000, so the value 25569.5.
    int64_t days = DaysFromCivil(p.Year, static_cast<unsigned>(p.Month), static_cast<unsigned>(p.Day)) +
                   kEpochOffsetDays;
    int64_t ms = ((static_cast<int64_t>(p.Hour) * 60 + p.Minute) * 60 + p.Second) * 1000 + p.MSec;
    return static_cast<double>(days) + static_cast<double>(ms) / kMsPerDay;
}

TDateTimeParts DecodeDateTime(TDateTime AValue) {
    // Round to the millisecond first so that 0.9999999 of a second does not lose a second.
    int64_t total = static_cast<int64_t>(std::llround(AValue * kMsPerDay));
    // Floor division keeps the time of day non-negative before 1899-12-30: a total of -1 ms gives
    // days -1 and ms 86399999, that is 23:59:59.999 on 1899-12-29.
    int64_t days = total >= 0 ? total / kMsPerDay : -((-total + kMsPerDay - 1) / kMsPerDay);
    int64_t ms = total - days * kMsPerDay;
    TDateTimeParts p;
    CivilFromDays(days - kEpochOffsetDays, p.Year, p.Month, p.Day);
    p.MSec = static_cast<int>(ms % 1000);
    int64_t s = ms / 1000;
    p.Second = static_cast<int>(s % 60);
    p.Minute = static_cast<int>((s / 60) % 60);
    p.Hour = static_cast<int>(s / 3600);
    return p;
}

TDateTime UnixToDateTime(int64_t ASeconds, int AMilliseconds) {
    // 0 seconds gives 25569.0, which is midnight on 1970-01-01; no zone shift is applied here.
    return static_cast<double>(kEpochOffsetDays) +
           (static_cast<double>(ASeconds) * 1000.0 + AMilliseconds) / kMsPerDay;
}

int64_t DateTimeToUnixMs(TDateTime AValue) {
    // The inverse of UnixToDateTime, rounded to the nearest millisecond.
    return std::llround((AValue - static_cast<double>(kEpochOffsetDays)) * kMsPerDay);
}

std::string FormatDateStamp(TDateTime AValue) {
    // The value is rounded to the millisecond before the date is taken, so a value less than half
    // a millisecond before midnight gives the next day's stamp.
    TDateTimeParts p = DecodeDateTime(AValue);
    return StrFormat("%04d%02d%02d", p.Year, p.Month, p.Day);
}
