// The user's spot filter choices: band flags, blocked ranges and the two switches.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "BandPlan.h"

struct FrequencyRange {
    bool on = false;
    std::int32_t fromKHz = 0;  // inclusive, never greater than toKHz once loaded
    std::int32_t toKHz = 0;    // inclusive

    bool Blocks(long long kHz) const { return on && kHz >= fromKHz && kHz <= toKHz; }
};

inline constexpr int kRangeCount = 3;

struct SpotFilterSettings {
    SpotFilterSettings() { bands.fill(true); }
    std::array<bool, kBandCount> bands;  // in band plan order
    bool noBand = true;                  // spots in no band ("?")
    bool showAnnouncements = true;
    bool bogusEnabled = true;
    std::array<FrequencyRange, kRangeCount> ranges{};
};

// A stored range value: "from-to" (put in order), or a lone number meaning 0 to it.
// An empty value is 0 to 0.
FrequencyRange ParseRangeValue(const QString& value);

// The settings stored under the Filter key; defaults for what is missing. A band whose own
// value is not stored follows the value that decided it before (LF, VHF) when that is stored.
SpotFilterSettings ReadFilterSettings();

// Value names under the Filter key shared with the dialogs.
QString RangeSwitchName(int index);  // Range1..Range3, index from 0
QString RangeValueName(int index);   // Range1Value..Range3Value
inline const QString kBogusValue = QStringLiteral("Bogus");
inline const QString kAnnouncementsValue = QStringLiteral("Ann");
// Range strings are written from two fields of at most 15 characters and a dash.
inline constexpr int kLongestRangeValue = 255;
