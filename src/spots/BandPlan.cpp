#include "BandPlan.h"

// Edges in whole kHz, as a spot's frequency is compared: 2200 m is 135.7-137.8 kHz. 60 m takes
// in the national allocations around the common 5351.5-5366.5 kHz, 4 m the 69.9-70.5 MHz of the
// countries that have it, and each other band the widest of the three IARU regions.
const std::array<BandWindow, kBandCount> kBandPlan{{
    {"2200m", 1080, "2200m", 135, 137, "LF"},
    {"630m", 1081, "630m", 472, 479, "LF"},
    {"160M", 1082, "160m", 1800, 2000, "LF"},
    {"80M", 1042, "80m", 3500, 4000, nullptr},
    {"60M", 1045, "60m", 5250, 5450, nullptr},
    {"40M", 1041, "40m", 7000, 7300, nullptr},
    {"30M", 1040, "30m", 10100, 10150, nullptr},
    {"20M", 1039, "20m", 14000, 14350, nullptr},
    {"17M", 1036, "17m", 18068, 18168, nullptr},
    {"15M", 1035, "15m", 21000, 21450, nullptr},
    {"12M", 1034, "12m", 24890, 24990, nullptr},
    {"10M", 1033, "10m", 28000, 29700, nullptr},
    {"6M", 1032, "6m", 50000, 54000, nullptr},
    {"4M", 1083, "4m", 69900, 70500, "VHF"},
    {"2M", 1084, "2m", 144000, 148000, "VHF"},
    {"1.25M", 1085, "1.25m", 222000, 225000, "VHF"},
    {"70CM", 1086, "70cm", 420000, 450000, "VHF"},
    {"23CM", 1087, "23cm", 1240000, 1300000, "VHF"},
    {"13CM", 1088, "13cm", 2300000, 2450000, "VHF"},
    {"3CM", 1089, "3cm", 10000000, 10500000, "VHF"},
    {"QO-100", 1090, "QO-100", 10489500, 10490000, "VHF"},
}};

int BandIndexOf(long long kHz) {
    constexpr int kThreeCentimetres = kBandCount - 2;
    for (int b = 0; b < kBandCount; ++b) {
        if (!kBandPlan[b].Contains(kHz)) continue;
        if (b == kThreeCentimetres && kBandPlan[b + 1].Contains(kHz)) return b + 1;
        return b;
    }
    return -1;
}
