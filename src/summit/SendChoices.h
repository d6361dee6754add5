// The Send page's two choices, kept under the Cluster key so that the page opens as it was
// left: what is sent (a spot or an announcement) and where (the cluster or DX Summit).
#pragma once

#include <cstdint>

struct SendChoices {
    bool spot = true;     // a spot; off: an announcement
    bool summit = false;  // to DX Summit; off: to the cluster

    // Missing values keep the defaults (a fresh install: a spot, to the cluster); any value
    // but 0 is on.
    static SendChoices Load();
    // SendSpots as kSpotBit or 0, SendTarget as kSummitBits or 0.
    bool Save() const;

    static constexpr std::uint32_t kSpotBit = 1;
    static constexpr std::uint32_t kSummitBits = 10;
};
