// Whether working a spotted station would be new for the user's log. The log book answers
// when there is one; without it every spot is drawn by its mode alone.
#pragma once

#include <cstdint>
#include <string_view>

#include "spots/SpotDetails.h"

enum class SpotNeed : std::uint8_t {
    NotNeeded,  // worked already, or nothing is known of it
    NewEntity,  // an entity never worked
    NewBand,    // the entity, but never on this band
    NewMode,    // the entity on this band, but never in this mode
};

class SpotNeeds {
public:
    virtual ~SpotNeeds() = default;
    // `band`: window of the band plan; `dxEntity`: record of the prefix database (0xFFFF for
    // none).
    virtual SpotNeed NeedOf(std::string_view call, std::uint16_t dxEntity, int band,
                            SpotMode mode) const = 0;
};
