#include "SpotFilter.h"

#include "platform/Text.h"

namespace {
std::string_view Piece(std::string_view line, std::size_t from, std::size_t count) {
    if (from >= line.size()) return {};
    return line.substr(from, count);
}
}  // namespace

void SpotFilter::LoadFilterSettings() {
    settings_ = ReadFilterSettings();
    bogus_ = LoadBogusList(BogusFilePath());
}

bool SpotFilter::AcceptSpot(std::string_view line) const {
    // The same fixed columns DxSpot cuts, without building a spot for every line.
    return Accept(platform::IntegerValue(Piece(line, 15, 8)), platform::Trim(Piece(line, 25, 14)));
}

bool SpotFilter::AcceptSpot(const DxSpot& spot) const { return Accept(spot.freqKHz, spot.dxCall()); }

bool SpotFilter::Accept(long long f, std::string_view dxCall) const {
    bool shown = false;
    for (int b = 0; b < kBandCount && !shown; ++b)
        shown = settings_.bands[b] && kBandPlan[b].Contains(f);
    for (const FrequencyRange& range : settings_.ranges)
        if (range.Blocks(f)) shown = false;
    if (!shown) return false;
    if (settings_.bogusEnabled)
        for (const std::string& fragment : bogus_)
            if (dxCall.find(fragment) != std::string_view::npos) return false;
    return true;
}
