// The mode the radio is set to for a spot, from the words the Spots table reads modes from.
#pragma once

#include <string_view>

#include "SpotDetails.h"
#include "station/SpotMode.h"

// CW; SSB, USB or LSB as phone; FT8, RTTY, PSK31 and the other data modes as digital. AM, FM,
// SSTV and texts naming no mode leave the radio's mode alone.
station::SpotMode RigModeOf(SpotMode mode);
// The first mode word of a comment, a listing line or a mode column's text.
station::SpotMode RigModeFromText(std::string_view text);
// The modes to tune a spot to, as the Spots table's Mode column shows them: the mode its text
// names, else the band plan's for its frequency in kHz. A named mode the radio is not set to
// (AM, FM, SSTV) leaves the band plan out too.
station::SpotModes RigModesOf(std::string_view text, long long kHz);
