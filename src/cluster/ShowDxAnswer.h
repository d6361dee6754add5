// The node's answer to "sh/dx N": listing lines of earlier spots, such as
//   14025.0 K1ABC       13-Dec-2026 1353Z cw 599 test                   <G4ABC>
// turned into the spot line the node sends for a new spot, so that they join the spot list
// and the Spots table like any other spot.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace show_dx {

// The "DX de" line for a listing line (frequency ending at column 23, DX callsign at 26,
// comment at 39, time at 70); nullopt for any other line.
std::optional<std::string> ToSpotLine(std::string_view line);

}  // namespace show_dx
