/*
 * Checks conversion between calendar parts and day numbers counted from 30 December 1899, the Unix
 * and local-time conversions built on it, and the date stamp formats. Day 0 is that date, so 1
 * January 1900 is 2.0, and noon adds 0.5.
 */
#include <gtest/gtest.h>

#include "DateTime.h"

TEST(DateTime, DaysSince30December1899) {
    struct { TDateTimeParts parts; double value; } cases[] = {
        {{1899, 12, 30, 0, 0, 0, 0}, 0.0},
        {{1900, 1, 1, 0, 0, 0, 0}, 2.0},
        {{2015, 2, 11, 12, 0, 0, 0}, 42046.5},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(EncodeDateTime(c.parts), c.value);
        TDateTimeParts back = DecodeDateTime(c.value);
        EXPECT_EQ(back.Year, c.parts.Year);
        EXPECT_EQ(back.Month, c.parts.Month);
        EXPECT_EQ(back.Day, c.parts.Day);
        EXPECT_EQ(back.Hour, c.parts.Hour);
    }
}

TEST(DateTime, MillisecondsSurviveTheRoundTrip) {
    // A leap day at the last millisecond of the day, where rounding would spill into the next day.
    TDateTimeParts p{2024, 2, 29, 23, 59, 59, 999};
    TDateTimeParts q = DecodeDateTime(EncodeDateTime(p));
    EXPECT_EQ(q.Day, 29);
    EXPECT_EQ(q.Second, 59);
    EXPECT_EQ(q.MSec, 999);
}

TEST(DateTime, UnixAndLocalConversions) {
    // 25569 days lie between 30 December 1899 and 1 January 1970.
    EXPECT_DOUBLE_EQ(UnixToDateTime(0), 25569.0);
    // The second argument adds 250 ms, which must come back whole in the millisecond count.
    EXPECT_EQ(DateTimeToUnixMs(UnixToDateTime(1423658044, 250)), 1423658044250LL);
    TDateTime local = EncodeDateTime({2015, 7, 1, 10, 30, 0, 0});
    EXPECT_NEAR(UtcToLocal(LocalToUtc(local)), local, 1e-9);
}

TEST(DateTime, StampsAndTheMidnightRule) {
    EXPECT_EQ(FormatDateStamp(EncodeDateTime({2015, 2, 11, 15, 34, 4, 0})), "20150211");
    std::string withTime = FormatShortDateLongTime(EncodeDateTime({2015, 2, 11, 15, 34, 4, 0}));
    std::string midnight = FormatShortDateLongTime(EncodeDateTime({2015, 2, 11, 0, 0, 0, 0}));
    EXPECT_NE(withTime.find("15:34:04"), std::string::npos) << withTime;
    // At midnight the time part is left out, so the midnight text plus a space must begin the text
    // with a time.
    EXPECT_EQ(midnight.find(':'), std::string::npos) << midnight;
    EXPECT_EQ(withTime.substr(0, midnight.size() + 1), midnight + " ");
}
