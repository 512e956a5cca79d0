// Portable parts of the engine's system layer. Any thread.
#include "ZipSys.h"

TDateTime DosDateTimeToDateTime(uint32_t ADosDateTime) {
    TDateTimeParts p;
    unsigned date = ADosDateTime >> 16, time = ADosDateTime & 0xFFFF;
    p.Year = 1980 + static_cast<int>(date >> 9);
    p.Month = static_cast<int>((date >> 5) & 15);
    p.Day = static_cast<int>(date & 31);
    p.Hour = static_cast<int>(time >> 11);
    p.Minute = static_cast<int>((time >> 5) & 63);
    p.Second = static_cast<int>((time & 31) * 2);
    static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (p.Month < 1 || p.Month > 12 || p.Day < 1 || p.Day > days[p.Month - 1]) return 0;
    if (p.Month == 2 && p.Day == 29 && (p.Year % 4 != 0 || (p.Year % 100 == 0 && p.Year % 400 != 0))) return 0;
    if (p.Hour > 23 || p.Minute > 59 || p.Second > 59) return 0;
    return EncodeDateTime(p);
}
