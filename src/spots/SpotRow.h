// One row of the spots table: the two cell texts, packed so a million rows stay small.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

struct DxSpot;

struct SpotRow {
    // 16 bytes hold the longest cell (a DX call has at most 14 characters); unused bytes are
    // zero, which also makes a byte-wise comparison of two cells a text comparison.
    using Cell = std::array<char, 16>;
    std::array<Cell, 2> cells{};
    // The spot's place in the order of arrival (counting wraps around; only differences
    // between rows of one table matter). Tells the oldest rows when the spot list drops them.
    std::uint32_t arrival = 0;

    static SpotRow FromSpot(const DxSpot& spot);

    std::string_view Text(int column) const;
    bool CellEmpty(int column) const { return cells[column][0] == 0; }
    bool Empty() const { return CellEmpty(0) && CellEmpty(1); }
    bool HasEmptyCell() const { return CellEmpty(0) || CellEmpty(1); }
};
