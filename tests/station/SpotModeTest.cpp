// Which mode a spot names, and the command that sets it.
#include <gtest/gtest.h>

#include "station/SpotMode.h"

using namespace station;

TEST(SpotMode, CommandDependsOnTheBandForPhone) {
    EXPECT_EQ(ModeCommand(SpotMode::Cw, 3500000), "M CW 0");
    EXPECT_EQ(ModeCommand(SpotMode::Phone, 14195000), "M USB 0");
    EXPECT_EQ(ModeCommand(SpotMode::Phone, 7150000), "M LSB 0");
    EXPECT_EQ(ModeCommand(SpotMode::Phone, 10000000), "M LSB 0");
    EXPECT_EQ(ModeCommand(SpotMode::Phone, 10000001), "M USB 0");
    EXPECT_EQ(ModeCommand(SpotMode::Digital, 7074000), "M PKTUSB 0");
    EXPECT_TRUE(ModeCommand(SpotMode::Unknown, 7074000).isEmpty());
}

TEST(SpotMode, KilohertzTexts) {
    EXPECT_EQ(KilohertzTextToHz("14025.0"), 14025000);
    EXPECT_EQ(KilohertzTextToHz(" 1840.5 "), 1840500);
    EXPECT_EQ(KilohertzTextToHz("10368100.1"), 10368100100);
    EXPECT_EQ(KilohertzTextToHz("0"), 0);
    EXPECT_EQ(KilohertzTextToHz("-7000"), 0);
    EXPECT_EQ(KilohertzTextToHz("abc"), 0);
    EXPECT_EQ(KilohertzTextToHz("nan"), 0);
}

// Only a plain decimal is a frequency; what a number parser would also read is not.
TEST(SpotMode, KilohertzTextsThatAreNoFrequency) {
    const struct {
        const char* text;
        qint64 hz;
    } cases[] = {
        {"0.05", 50},
        {".5", 500},
        {"14025.", 14025000},
        {"007074", 7074000},
        {"300000000", 300'000'000'000},  // 300 GHz, the top
        {"300000000.001", 0},
        {"400000000", 0},
        {"0.0004", 0},  // rounds to no Hz at all
        {"0.0", 0},
        {"14025,5", 0},
        {"1e5", 0},
        {"1E5", 0},
        {"+14025", 0},
        {"inf", 0},
        {"0x3000", 0},
        {"14025.0.1", 0},
        {"14 025", 0},
        {".", 0},
        {"", 0},
        {"99999999999999999999999999999999999", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KilohertzTextToHz(c.text), c.hz) << c.text;
        // The same rule for a spot line's own 8-bit text.
        EXPECT_EQ(KilohertzBytesToHz(c.text), c.hz) << c.text;
    }
    // Digits of other scripts are no frequency either.
    EXPECT_EQ(KilohertzTextToHz(QStringLiteral("\u0661\u0664\u0660\u0662\u0665")), 0);
    EXPECT_EQ(KilohertzTextToHz(QStringLiteral("\u2003 7074.0\u00a0")), 7074000) << "trimmed";
}

TEST(SpotMode, KilohertzTextShowsEveryHz) {
    EXPECT_EQ(KilohertzText(14025000), "14025.0");
    EXPECT_EQ(KilohertzText(14025500), "14025.5");
    EXPECT_EQ(KilohertzText(50), "0.05");
    EXPECT_EQ(KilohertzText(10136512), "10136.512");
    EXPECT_EQ(KilohertzText(300'000'000'000), "300000000.0");
}
