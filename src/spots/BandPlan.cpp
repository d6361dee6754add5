#include "BandPlan.h"

#include <climits>

// Frequencies between the windows (53000 exactly, 2000-3499, 30000-49999 ...) belong to no
// band, so they are never shown whatever is ticked.
const std::array<BandWindow, kBandCount> kBandPlan{{
    {"VHF", 1031, "VHF", 53001, LLONG_MAX},
    {"6M", 1032, "6m", 50000, 52999},
    {"10M", 1033, "10m", 28000, 29999},
    {"12M", 1034, "12m", 24800, 24999},
    {"15M", 1035, "15m", 21000, 21450},
    {"17M", 1036, "17m", 18051, 18199},
    {"20M", 1039, "20m", 14000, 14300},
    {"30M", 1040, "30m", 10100, 10150},
    {"40M", 1041, "40m", 7000, 7499},
    {"60M", 1045, "60m", 5101, 5404},
    {"80M", 1042, "80m", 3500, 3849},
    {"LF", 1038, "LF", LLONG_MIN, 1999},
}};
