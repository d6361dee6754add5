/*
 * Answers band questions from the band plan table: band order by lower edge, captions, the band
 * holding a frequency, a band map's scale ends and the band a new map opens on. An invalid band
 * gives an empty caption, a 0-to-1 scale or -1.
 */
#include "BandChoice.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "spots/SpotDetails.h"

namespace {
// Past an open end: room beyond the outermost spot, and the span shown without spots.
constexpr double kOpenEndRoomKHz = 10;
constexpr double kOpenEndSpanKHz = 1000;
// Where most of the world's DX is: the fallback when nothing tells.
constexpr double kBusiestBandKHz = 14000;
// A plan edge this far out stands for no edge at all.
constexpr long long kNoEdge = 1'000'000'000'000LL;

bool Valid(int band) { return band >= 0 && band < kBandCount; }
}  // namespace

std::vector<int> BandChoice::BandsLowToHigh() {
    std::vector<int> bands(kBandCount);
    std::iota(bands.begin(), bands.end(), 0);
    // The sort is stable, so bands sharing a lower edge keep their plan order.
    std::stable_sort(bands.begin(), bands.end(), [](int a, int b) {
        return kBandPlan[static_cast<std::size_t>(a)].fromKHz <
               kBandPlan[static_cast<std::size_t>(b)].fromKHz;
    });
    return bands;
}

QString BandChoice::Caption(int band) {
    return Valid(band) ? QString::fromLatin1(kBandPlan[static_cast<std::size_t>(band)].caption)
                       : QString();
}

int BandChoice::BandOf(double kHz) {
    // Rejects zero, negatives, NaN, infinities and anything above 1e12 before the cast to long
    // long.
    if (!(kHz > 0) || !std::isfinite(kHz) || kHz > 1e12) return -1;
    return BandIndexOf(static_cast<long long>(kHz));
}

std::pair<double, double> BandChoice::ScaleEnds(int band, const std::vector<double>& spotKHz) {
    if (!Valid(band)) return {0, 1};
    const BandWindow& window = kBandPlan[static_cast<std::size_t>(band)];
    const bool openBelow = window.fromKHz < -kNoEdge;
    const bool openAbove = window.toKHz > kNoEdge;
    double from = static_cast<double>(window.fromKHz);
    double to = static_cast<double>(window.toKHz);
    // A window open at both ends shows 0 to 1000 kHz.
    if (openBelow && openAbove) return {0, kOpenEndSpanKHz};
    const auto [low, high] = std::minmax_element(spotKHz.begin(), spotKHz.end());
    if (openBelow)
        from = low != spotKHz.end() ? std::max(0.0, std::min(*low - kOpenEndRoomKHz, to - 1))
                                    : std::max(0.0, to - kOpenEndSpanKHz);
    if (openAbove)
        to = high != spotKHz.end() ? std::max(*high + kOpenEndRoomKHz, from + 1)
                                   : from + kOpenEndSpanKHz;
    // The end stays at least 1 kHz above the start, so the scale never has zero width.
    return {from, std::max(to, from + 1)};
}

int BandChoice::OpeningBand(const Facts& facts) {
    auto free = [&](int band) {
        return Valid(band) &&
               std::find(facts.shown.begin(), facts.shown.end(), band) == facts.shown.end();
    };
    if (facts.selectedKHz && free(BandOf(*facts.selectedKHz))) return BandOf(*facts.selectedKHz);
    if (facts.radioKHz && free(BandOf(*facts.radioKHz))) return BandOf(*facts.radioKHz);
    int busiest = -1;
    for (int band : BandsLowToHigh()) {
        // Ties keep the lower band, since a later band needs strictly more spots.
        const int count = facts.current[static_cast<std::size_t>(band)];
        if (count > 0 && free(band) &&
            (busiest < 0 || count > facts.current[static_cast<std::size_t>(busiest)]))
            busiest = band;
    }
    if (busiest >= 0) return busiest;
    // With no free band holding current spots, the band holding 14000 kHz comes next, then the
    // lowest free band. If every band is shown already, the 14000 kHz band is returned anyway.
    if (free(BandOf(kBusiestBandKHz))) return BandOf(kBusiestBandKHz);
    for (int band : BandsLowToHigh())
        if (free(band)) return band;
    return BandOf(kBusiestBandKHz);
}
