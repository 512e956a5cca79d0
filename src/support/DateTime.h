// Local date-time values: days since 30 December 1899 00:00, the fraction being the time of
// day, milliseconds included; 0 stands for no time. Any thread.
#pragma once
#include <cstdint>
#include <string>

using TDateTime = double;

struct TDateTimeParts {
    int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0, MSec = 0;
};

TDateTime EncodeDateTime(const TDateTimeParts& AParts);
TDateTimeParts DecodeDateTime(TDateTime AValue);

// Seconds (and milliseconds) since 1970-01-01 UTC <-> a date-time in the same zone.
TDateTime UnixToDateTime(int64_t ASeconds, int AMilliseconds = 0);
int64_t DateTimeToUnixMs(TDateTime AValue);

// The current local date and time.
TDateTime Now();
// Conversions between local time and UTC, by the system's time-zone rules.
TDateTime LocalToUtc(TDateTime ALocal);
TDateTime UtcToLocal(TDateTime AUtc);

// "yyyymmdd" of a local date-time.
std::string FormatDateStamp(TDateTime AValue);
// Short date, a blank, long time, the locale's way on Windows and "yyyy-mm-dd hh:nn:ss"
// elsewhere; the time is omitted when the moment is exactly midnight.
std::string FormatShortDateLongTime(TDateTime AValue);
