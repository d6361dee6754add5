/*
 * Checks the date and time helpers used on listings and spot lines. Dates written d-Mon-yyyy
 * become day numbers counted from 1-Jan-1970 (day 0), and anything else becomes −1. Times of day
 * become stamps on whichever day lies nearest a reference stamp.
 */
#include <gtest/gtest.h>

#include "spots/SpotTime.h"

using namespace spot_time;

TEST(SpotTime, DatesOfListingsAndSpotLines) {
    // Month names ignore case ("dec" passes). A day the month lacks, day 0, an unknown month, a
    // two-digit year, a year before 1970 and a three-digit day all give −1.
    const struct {
        const char* word;
        int day;
    } cases[] = {
        {"1-Jan-1970", 0},
        {"14-Dec-2026", 20801},
        {"3-dec-2026", 20790},
        {"29-Feb-2024", 19782},
        {"29-Feb-2026", -1},
        {"31-Apr-2026", -1},
        {"0-Jan-2026", -1},
        {"13-Dez-2026", -1},
        {"13-Dec-26", -1},
        {"13-Dec-1969", -1},
        {"113-Dec-2026", -1},
        {"1353Z", -1},
        {"", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(DayOfDate(c.word), c.day) << c.word;
    EXPECT_EQ(FindDate("  14025.0 K1ABC       13-Dec-2026 1353Z cw <G4ABC>"), "13-Dec-2026");
    // A word with a bad month is not taken as a date, so FindDate gives an empty string.
    EXPECT_EQ(FindDate("Q1TEST de FAKE 13-Dez-2026 1015Z >"), "");
    // 13-Dec-2026 is one day before 14-Dec-2026's 20801. A line that ends in a locator instead of
    // a date gives −1.
    EXPECT_EQ(DayOfSpotLine("DX de G4ABC:     14025.0  K1ABC    cw    1353Z 13-Dec-2026"), 20800);
    EXPECT_EQ(DayOfSpotLine("DX de G4ABC:     14025.0  K1ABC    cw    1353Z JO01"), -1);
    EXPECT_EQ(WithDate("DX de G4ABC: 1353Z", "3-Dec-2026"), "DX de G4ABC: 1353Z 3-Dec-2026");
    // ShortDate drops the year and keeps the day without a leading zero.
    EXPECT_EQ(ShortDate(20801), "14-Dec");
    EXPECT_EQ(ShortDate(19782), "29-Feb");
    EXPECT_EQ(ShortDate(0), "1-Jan");
}

// A time of day is taken on the day that puts it closest to the reference: across midnight
// either way.
TEST(SpotTime, TimesOfDayNearestTheReference) {
    const std::int64_t noon = Stamp(20801, 12 * 60);
    const std::int64_t justAfterMidnight = Stamp(20801, 5);
    EXPECT_EQ(ClosestStamp(11 * 60, noon), Stamp(20801, 11 * 60));
    // 23:55 against a reference of 00:05 on day 20801 lands on day 20800, ten minutes back, rather
    // than 23 h 50 min forward.
    EXPECT_EQ(ClosestStamp(23 * 60 + 55, justAfterMidnight), Stamp(20800, 23 * 60 + 55));
    EXPECT_EQ(ClosestStamp(10, Stamp(20800, 23 * 60 + 58)), Stamp(20801, 10));
    EXPECT_EQ(ClosestStamp(0, Stamp(0, 0)), 0);
}
