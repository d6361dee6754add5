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
