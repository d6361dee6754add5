// The band plan: the twelve frequency windows a spot must fall into to be shown.
#pragma once

#include <array>

struct BandWindow {
    const char* caption;        // check box text of the Bands dialog
    int checkBoxId;             // control id of that check box
    const char* registryValue;  // value name under the Filter key
    long long fromKHz;          // inclusive
    long long toKHz;            // inclusive

    bool Contains(long long kHz) const { return kHz >= fromKHz && kHz <= toKHz; }
};

inline constexpr int kBandCount = 12;

// In the order of the band flags; the check box ids are not in this order.
extern const std::array<BandWindow, kBandCount> kBandPlan;
