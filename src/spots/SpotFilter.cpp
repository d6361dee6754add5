/*
 * Decides whether a spot line is kept, checking its frequency against the band and range settings
 * first and its DX call against the bogus fragments second.
 */
#include "SpotFilter.h"

void SpotFilter::LoadFilterSettings() {
    settings_ = ReadFilterSettings();
    bogus_ = LoadBogusList(BogusFilePath());
}

bool SpotFilter::AcceptSpot(std::string_view line) const {
    return AcceptSpot(DxSpot::FromLine(line));
}

bool SpotFilter::AcceptSpot(const DxSpot& spot) const {
    return Accept(spot.freqKHz, spot.dxCall());
}

bool SpotFilter::Accept(long long f, std::string_view dxCall) const {
    const int band = BandIndexOf(f);
    bool shown = band >= 0 ? settings_.bands[band] : settings_.noBand;
    // Any one switched-on range containing the frequency hides the spot, even in a shown band.
    for (const FrequencyRange& range : settings_.ranges)
        if (range.Blocks(f)) shown = false;
    if (!shown) return false;
    if (settings_.bogusEnabled)
        for (const std::string& fragment : bogus_)
            if (dxCall.find(fragment) != std::string_view::npos) return false;
    return true;
}
