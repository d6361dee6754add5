// Which band a band map shows: the band plan's windows as the chooser lists them, where the
// scale of a band ends, and the band a map opens on.
#pragma once

#include <QString>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "spots/BandPlan.h"

class BandChoice {
public:
    // What a new map opens on, in this order: the band of the selected Spots row, else the
    // radio's band, else the band with the most current spots; a band another map shows
    // already is passed over.
    struct Facts {
        std::optional<double> selectedKHz;
        std::optional<double> radioKHz;
        std::array<int, kBandCount> current{};  // current spots per band of the plan
        std::vector<int> shown;                 // bands other maps show
    };
    static int OpeningBand(const Facts& facts);

    // The plan's windows from the lowest frequency up.
    static std::vector<int> BandsLowToHigh();
    // The band's name ("20M"); empty for no band.
    static QString Caption(int band);
    // The band holding the frequency, or -1.
    static int BandOf(double kHz);
    // The scale's ends in kHz: the band's edges. A window without a lower or upper edge ends
    // a little beyond its outermost spot there, or 1 MHz from its one edge when it has none.
    static std::pair<double, double> ScaleEnds(int band, const std::vector<double>& spotKHz);
};
