// One row of the spots table: the newest spot of a DX call on a band in one mode group (CW,
// phone or data), with the spots folded into it. Packed, so that a million rows stay small:
// its DX call and frequency text are read from its newest spot, which stays in the spot list
// as long as the row does.
#pragma once

#include <cstdint>

struct SpotRow {
    static constexpr std::uint32_t kNoSpot = UINT32_MAX;
    std::uint32_t spot = kNoSpot;  // the newest spot's place in the SpotList
    std::uint32_t arrival = 0;     // when it reached the table (seconds)
    std::uint16_t spotters = 0;    // different spotters of the folded spots
    std::int16_t minute = -1;      // its UTC minute of the day
    std::int8_t band = -1;         // its band plan window
    std::uint8_t modeGroup = 0;    // CW, phone, data or unknown: spots fold within one
    bool watched = false;          // the DX call is on the custom call list
    bool spottersTracked = false;  // the folded spotters are remembered by the table
};

static_assert(sizeof(SpotRow) == 16, "a spots table row stays 16 bytes");
