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
    // The ranges' values as stored ("from-to" as typed), what the Ranges dialog shows.
    std::array<QString, kRangeCount> rangeTexts;

    // Missing values keep the defaults. A band whose own value is not stored follows the
    // value that decided it before (LF, VHF) when that is stored.
    static SpotFilterSettings Load();
    // What the Bands dialog edits: the band switches, no band, bogus and announcements.
    bool Save() const;
    // What the Ranges dialog edits: the three switches and rangeTexts.
    bool SaveRanges() const;
};

// A stored range value: "from-to" (put in order), or a lone number meaning 0 to it.
// An empty value is 0 to 0.
FrequencyRange ParseRangeValue(const QString& value);

// The settings stored under the Filter key (SpotFilterSettings::Load).
SpotFilterSettings ReadFilterSettings();
