// One row of the spots table: the newest spot of a DX call on a band, with the spots folded
// into it. Packed, so that a million rows stay small.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

struct DxSpot;

struct SpotRow {
    static constexpr std::uint32_t kNoSpot = UINT32_MAX;
    // 16 bytes hold the longest cell (a DX call has at most 14 characters); unused bytes are
    // zero, which also makes a byte-wise comparison of two cells a text comparison.
    using Cell = std::array<char, 16>;
    std::array<Cell, 2> cells{};   // DX call and frequency text of the newest spot
    std::uint32_t spot = kNoSpot;  // the newest spot's place in the SpotList
    std::uint32_t arrival = 0;     // when it reached the table (seconds)
    std::uint16_t spotters = 0;    // different spotters of the folded spots
    std::int16_t minute = -1;      // its UTC minute of the day
    std::int8_t band = -1;         // its band plan window
    bool watched = false;          // the DX call is on the custom call list
    bool spottersTracked = false;  // the folded spotters are remembered by the table

    static SpotRow FromSpot(const DxSpot& spot);

    std::string_view Text(int column) const;
    bool CellEmpty(int column) const { return cells[column][0] == 0; }
    bool Empty() const { return CellEmpty(0) && CellEmpty(1); }
    bool HasEmptyCell() const { return CellEmpty(0) || CellEmpty(1); }
};
