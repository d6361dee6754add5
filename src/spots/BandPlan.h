// The band plan: the amateur bands by their IARU edges, named as operators name them. A
// frequency in none of them is in no band ("?"); such a spot is still shown.
#pragma once

#include <array>

struct BandWindow {
    const char* caption;        // the band's name in the table and the Bands dialog
    int checkBoxId;             // control id of that check box
    const char* registryValue;  // value name under the Filter key
    long long fromKHz;          // inclusive
    long long toKHz;            // inclusive
    // The value that decided this band before it had one of its own ("LF" for the bands up
    // to 160 m, "VHF" for those above 6 m); read while its own value is not stored.
    const char* olderValue;

    bool Contains(long long kHz) const { return kHz >= fromKHz && kHz <= toKHz; }
};

inline constexpr int kBandCount = 21;

// In order of frequency. The windows do not overlap, except QO-100 (the satellite's
// downlink), which lies inside 3CM and wins there.
extern const std::array<BandWindow, kBandCount> kBandPlan;

// The band of a frequency in no window: its name, and its switch in the Bands dialog.
inline constexpr const char* kNoBandCaption = "?";
inline constexpr const char* kNoBandValue = "Other";
inline constexpr int kNoBandCheckBoxId = 1091;

// The index of the band plan's window holding the frequency, or -1.
int BandIndexOf(long long kHz);
