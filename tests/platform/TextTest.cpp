/*
 * Tests the text helpers: integer parsing from leading digits, trimming, finding a line end,
 * Latin-1 conversion that writes '?' for characters outside Latin-1, and formatting a time in UTC
 * and in the local zone.
 */
#include <gtest/gtest.h>

#include "platform/Text.h"

using namespace platform;

// Parsing skips leading blanks, takes one sign and then digits up to the first non-digit; no
// digits gives 0, a blank after the sign gives 0, and overflow clamps to LLONG_MAX.
TEST(Text, IntegerValueTable) {
    struct Case {
        const char* text;
        long long value;
    } cases[] = {
        {"14025.9", 14025}, {"  7010", 7010}, {"-5", -5},
        {"+12x", 12},       {"", 0},          {"abc", 0},
        {"\t 23 ", 23},     {"- 5", 0},       {"99999999999999999999999", LLONG_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IntegerValue(std::string_view(c.text)), c.value) << c.text;
    EXPECT_EQ(IntegerValue(QStringLiteral(" 3500.0")), 3500);
}

TEST(Text, TrimAndLineEnd) {
    EXPECT_EQ(Trim(std::string_view(" \t DL1ABC \r\n")), "DL1ABC");
    EXPECT_EQ(Trim(std::string_view("   ")), "");
    struct Case {
        const char* text;
        std::size_t end;
    } cases[] = {
        {"abc\r\ndef", 4},  // LF wins over an earlier CR
        {"abc\rdef", 3},    // no LF: cut at CR
        {"abc", std::string_view::npos},
        {"\n", 0},
    };
    // LineEnd returns the index of the LF if there is one, otherwise of the CR, and npos when
    // there is neither.
    for (const auto& c : cases) EXPECT_EQ(LineEnd(c.text), c.end) << c.text;
}

TEST(Text, Latin1Boundary) {
    QString text = QStringLiteral("Gr\u00FC\u00DFe \u20AC");
    QByteArray bytes = ToLatin1(text);
    // The euro sign has no Latin-1 byte, so 7 characters still give 7 bytes, with '?' in the last
    // place.
    ASSERT_EQ(bytes.size(), 7);
    EXPECT_EQ(static_cast<unsigned char>(bytes[2]), 0xFC);
    EXPECT_EQ(bytes[6], '?');  // beyond Latin-1
    EXPECT_EQ(FromLatin1(std::string_view("\xFC\xE9", 2)), QStringLiteral("\u00FC\u00E9"));
}

TEST(Text, TimePatternsInUtcAndLocalTime) {
    // Setting TZ for the process fixes the zone FormatLocalTime uses, so the local hour is one
    // later than UTC at this instant; TZ is unset afterwards so later tests see the default zone.
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    const std::time_t when = 1700000000;  // 2023-11-14 22:13:20 UTC
    EXPECT_EQ(FormatUtcTime("%H:%M %d-%b-%Y", when), QStringLiteral("22:13 14-Nov-2023"));
    EXPECT_EQ(FormatLocalTime("%H-%M %B-%d %Y", when), QStringLiteral("23-13 November-14 2023"));
    unsetenv("TZ");
    tzset();
}
