/*
 * Packs a spot's DX call and frequency text into a row's fixed cells and reads them back as views
 * up to the first zero byte.
 */
#include "SpotRow.h"

#include <algorithm>
#include <cstring>

#include "DxSpot.h"

namespace {
void Put(SpotRow::Cell& cell, std::string_view text) {
    cell.fill(0);
    // Cut one byte short of the cell, so a zero always ends it.
    std::memcpy(cell.data(), text.data(), std::min(text.size(), cell.size() - 1));
}
}  // namespace

SpotRow SpotRow::FromSpot(const DxSpot& spot) {
    SpotRow row;
    Put(row.cells[0], spot.dxCall());
    Put(row.cells[1], spot.freqText());
    row.spotters = 1;
    return row;
}

std::string_view SpotRow::Text(int column) const {
    const Cell& cell = cells[column];
    return std::string_view(cell.data(), ::strnlen(cell.data(), cell.size()));
}
