// Puts the spots of a node's listing (sh/dx) into the spot list where their times put them.
// A node lists newest first, and a listing comes after the live spots of the moment: taken as
// they came, the table would fold every call into its oldest spot, and old spots would stand
// below new ones. A spot the list holds already (the same DX call, frequency, spotter and
// time: a listing asked for again, a reconnection's start-up commands) is not added again.
#pragma once

#include <cstddef>
#include <cstdint>

#include "spots/DxSpot.h"

namespace listed_spots {

struct Placed {
    std::size_t added = 0;  // spots that joined the list
    // The list is unchanged before this place: the spots there were there before. Spots
    // after it are new or have moved.
    std::size_t from = 0;
    bool moved = false;  // spots that were in the list have moved (not only appended)
};

// `listed`: the listing's spots in the order they came, each line ending with its date (see
// spot_time). `now`: the time of day the list ends at, in minutes since 1970 (live spots carry
// no date: theirs is found back from it). `limit`: the list's length limit (0: none); a spot
// that would go in among the oldest the limit then drops is not added.
Placed Place(SpotList& list, const SpotList& listed, std::int64_t now, std::size_t limit = 0);

}  // namespace listed_spots
