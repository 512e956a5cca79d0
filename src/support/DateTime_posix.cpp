// Local time through the C library's time-zone rules. Any thread.
#include "DateTime.h"

#include <sys/time.h>

#include <cmath>
#include <ctime>

#include "Str.h"

TDateTime Now() {
    timeval tv{};
    // gettimeofday supplies the milliseconds that time_t lacks; localtime_r breaks the seconds
    // down in the local zone without shared static storage.
    gettimeofday(&tv, nullptr);
    tm lt{};
    time_t t = tv.tv_sec;
    localtime_r(&t, &lt);
    TDateTimeParts p{lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour,
                     lt.tm_min,         lt.tm_sec,     static_cast<int>(tv.tv_usec / 1000)};
    return EncodeDateTime(p);
}

TDateTime LocalToUtc(TDateTime ALocal) {
    TDateTimeParts p = DecodeDateTime(ALocal);
    tm lt{};
    lt.tm_year = p.Year - 1900;
    lt.tm_mon = p.Month - 1;
    lt.tm_mday = p.Day;
    lt.tm_hour = p.Hour;
    lt.tm_min = p.Minute;
    lt.tm_sec = p.Second;
    // -1 lets mktime decide from the zone rules whether daylight saving applies to this local
    // moment; the milliseconds, which tm cannot hold, are carried over from p.MSec.
    lt.tm_isdst = -1;
    time_t t = mktime(&lt);
    return UnixToDateTime(static_cast<int64_t>(t), p.MSec);
}

TDateTime UtcToLocal(TDateTime AUtc) {
    int64_t ms = DateTimeToUnixMs(AUtc);
    // Floor division keeps the millisecond remainder within 0..999: -1 ms gives secs -1 and 999
    // ms.
    int64_t secs = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    time_t t = static_cast<time_t>(secs);
    tm lt{};
    localtime_r(&t, &lt);
    TDateTimeParts p{lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour,
                     lt.tm_min,         lt.tm_sec,     static_cast<int>(ms - secs * 1000)};
    return EncodeDateTime(p);
}

std::string FormatShortDateLongTime(TDateTime AValue) {
    TDateTimeParts p = DecodeDateTime(AValue);
    std::string s = StrFormat("%04d-%02d-%02d", p.Year, p.Month, p.Day);
    // Milliseconds count in this test but are not printed, so 00:00:00.500 still shows "
    // 00:00:00".
    if (p.Hour || p.Minute || p.Second || p.MSec)
        s += StrFormat(" %02d:%02d:%02d", p.Hour, p.Minute, p.Second);
    return s;
}
