// Local time through the system's file-time conversions and the locale's formats. Any thread.
#include "DateTime.h"
#include "Win.h"

namespace {
// The day of week stays 0; the milliseconds are the ones DecodeDateTime rounded to.
SYSTEMTIME ToSystemTime(TDateTime AValue) {
    TDateTimeParts p = DecodeDateTime(AValue);
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(p.Year);
    st.wMonth = static_cast<WORD>(p.Month);
    st.wDay = static_cast<WORD>(p.Day);
    st.wHour = static_cast<WORD>(p.Hour);
    st.wMinute = static_cast<WORD>(p.Minute);
    st.wSecond = static_cast<WORD>(p.Second);
    st.wMilliseconds = static_cast<WORD>(p.MSec);
    return st;
}

TDateTime FromSystemTime(const SYSTEMTIME& st) {
    return EncodeDateTime({st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond,
                           st.wMilliseconds});
}

// The system converts between local time and UTC only on FILETIME values, hence the round trip
// through SYSTEMTIME and FILETIME. When any of the three calls fails, the value comes back
// unchanged, so a failure looks the same as a zero offset.
TDateTime Convert(TDateTime AValue, BOOL(WINAPI* AFn)(const FILETIME*, LPFILETIME)) {
    SYSTEMTIME st = ToSystemTime(AValue);
    FILETIME in{}, out{};
    if (!::SystemTimeToFileTime(&st, &in) || !AFn(&in, &out) || !::FileTimeToSystemTime(&out, &st))
        return AValue;
    return FromSystemTime(st);
}
} // namespace

TDateTime Now() {
    SYSTEMTIME st{};
    ::GetLocalTime(&st);
    // GetLocalTime carries milliseconds, so Now has millisecond resolution here.
    return FromSystemTime(st);
}

TDateTime LocalToUtc(TDateTime ALocal) { return Convert(ALocal, ::LocalFileTimeToFileTime); }
TDateTime UtcToLocal(TDateTime AUtc) { return Convert(AUtc, ::FileTimeToLocalFileTime); }

std::string FormatShortDateLongTime(TDateTime AValue) {
    SYSTEMTIME st = ToSystemTime(AValue);
    wchar_t date[128] = {}, time[128] = {};
    ::GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, date, 128);
    std::string s = FromWide(date);
    // The time is added only when some field, milliseconds included, is non-zero, the same
    // midnight rule as the POSIX build. Both texts follow the user's locale formats.
    if (st.wHour || st.wMinute || st.wSecond || st.wMilliseconds) {
        ::GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &st, nullptr, time, 128);
        s += " " + FromWide(time);
    }
    return s;
}
