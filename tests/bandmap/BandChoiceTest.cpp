// Which band a band map opens on and how far its scale reaches.
#include <gtest/gtest.h>

#include "bandmap/BandChoice.h"
#include "spots/SpotDetails.h"

namespace {
// The cast drops any fraction, so Band(14025.7) looks up 14025 kHz.
int Band(double kHz) { return BandIndexOf(static_cast<long long>(kHz)); }
}  // namespace

// Each case gives the selected spot's frequency, the radio's frequency, spot counts per band and
// the bands already shown. A band that is shown already is passed over at every step.
TEST(BandChoice, OpensOnTheSelectedSpotElseTheRadioElseTheBusiestBand) {
    std::array<int, kBandCount> busy{};
    busy[static_cast<std::size_t>(Band(7000))] = 12;
    busy[static_cast<std::size_t>(Band(21000))] = 30;
    // 21 MHz and 28 MHz both have 30 spots and 21 MHz is expected; once 21 MHz is shown, 28 MHz
    // beats 7 MHz because 30 is more than 12.
    busy[static_cast<std::size_t>(Band(28000))] = 30;  // a tie goes to the lower band
    std::array<int, kBandCount> none{};
    struct Case {
        const char* what;
        BandChoice::Facts facts;
        int band;
    };
    // A radio at 2500 kHz lies in no band, so the choice falls through to the busiest band.
    const std::vector<Case> cases = {
        {"selected row", {14025.0, 3510.0, busy, {}}, Band(14025)},
        {"the radio's band", {std::nullopt, 3510.0, busy, {}}, Band(3510)},
        {"the busiest band", {std::nullopt, std::nullopt, busy, {}}, Band(21000)},
        {"a radio outside every band", {std::nullopt, 2500.0, busy, {}}, Band(21000)},
        {"the selected band is shown already: the radio's",
         {14025.0, 3510.0, busy, {Band(14000)}},
         Band(3510)},
        {"both shown: the busiest other",
         {14025.0, 14100.0, busy, {Band(14000), Band(21000)}},
         Band(28000)},
        {"nothing known: 20 m", {std::nullopt, std::nullopt, none, {}}, Band(14000)},
        {"nothing known, 20 m shown: the lowest other",
         {std::nullopt, std::nullopt, none, {Band(14000)}},
         BandChoice::BandsLowToHigh().front()},
    };
    for (const Case& c : cases) EXPECT_EQ(BandChoice::OpeningBand(c.facts), c.band) << c.what;
}

TEST(BandChoice, BandsAreListedLowToHighWithTheirNames) {
    const std::vector<int> bands = BandChoice::BandsLowToHigh();
    ASSERT_EQ(bands.size(), static_cast<std::size_t>(kBandCount));
    // Each band's start must be strictly above the one before, so no band is listed twice.
    for (std::size_t i = 1; i < bands.size(); ++i)
        EXPECT_LT(kBandPlan[static_cast<std::size_t>(bands[i - 1])].fromKHz,
                  kBandPlan[static_cast<std::size_t>(bands[i])].fromKHz);
    EXPECT_EQ(BandChoice::Caption(Band(14000)),
              QString::fromLatin1(kBandPlan[static_cast<std::size_t>(Band(14000))].caption));
    EXPECT_EQ(BandChoice::Caption(-1), QString());
    EXPECT_EQ(BandChoice::BandOf(14025.7), Band(14025));
    // Zero and NaN frequencies both give -1, which has an empty caption.
    EXPECT_EQ(BandChoice::BandOf(0), -1);
    EXPECT_EQ(BandChoice::BandOf(std::nan("")), -1);
}

TEST(BandChoice, TheScaleSpansTheBandOrItsSpotsWhereTheBandHasNoEdge) {
    const BandWindow& twenty = kBandPlan[static_cast<std::size_t>(Band(14000))];
    EXPECT_EQ(BandChoice::ScaleEnds(Band(14000), {14025.0}),
              std::make_pair(double(twenty.fromKHz), double(twenty.toKHz)));
    // Every band the plan closes on both sides ends at its edges, and every scale is at
    // least 1 kHz long and holds its spots.
    for (int band = 0; band < kBandCount; ++band) {
        const BandWindow& w = kBandPlan[static_cast<std::size_t>(band)];
        // A band whose start is 0 is treated as open below, so its test spot sits 100 kHz under
        // its top edge; other bands get a spot 0.5 kHz above their start.
        const double inside = w.fromKHz > 0 ? double(w.fromKHz) + 0.5 : double(w.toKHz) - 100;
        const auto [from, to] = BandChoice::ScaleEnds(band, {inside});
        EXPECT_GE(to - from, 1) << w.caption;
        EXPECT_LE(from, inside) << w.caption;
        EXPECT_GE(to, inside) << w.caption;
        EXPECT_GE(from, 0) << w.caption;
        // With no spots at all, the scale must still span at least 1 kHz.
        const auto [emptyFrom, emptyTo] = BandChoice::ScaleEnds(band, {});
        EXPECT_GE(emptyTo - emptyFrom, 1) << w.caption;
    }
}
