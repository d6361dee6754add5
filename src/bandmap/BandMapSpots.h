// The spots a band map shows: of the feed's spot list, those on one band of the band plan that
// are still current (younger than the lifetime) and pass the Spots table's filters, one per
// DX call (its newest spot). No widgets: the map's view reads them in frequency order.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "spots/BandPlan.h"
#include "spots/SpotDetails.h"
#include "spots/SpotFeed.h"
#include "spots/SpotTableSettings.h"

class CDxccDatabase;

// What the map keeps of a spot: copies, since the spot may leave the feed's list first.
struct BandMapSpot {
    std::string call;
    std::string frequencyText;  // as sent ("14025.0"): what a tune sends
    double kHz = 0;
    std::string spotter;
    std::string comment;
    int minute = -1;  // the line's own UTC time of day, -1 when it has none
    SpotMode mode = SpotMode::None;
    std::uint16_t dxEntity = 0xFFFF;  // record of the prefix database
    std::int64_t bornMs = 0;          // when it was spotted (UTC ms), by its time or arrival
    std::uint32_t number = 0;         // its number in the feed's list (see BandMapSpots)
};

class BandMapSpots : public SpotFeedObserver {
public:
    // UTC milliseconds since the epoch; tests move it by hand.
    using Clock = std::function<std::int64_t()>;
    static constexpr int kDefaultLifetimeMinutes = 30;
    // A spot time this far ahead of the clock is the node's clock running ahead, not
    // yesterday's spot.
    static constexpr std::int64_t kClockSkewMs = 5 * 60 * 1000;

    // Observes `feed` (which outlives this) from now on; `clock` nullptr: the system clock.
    explicit BandMapSpots(SpotFeed* feed, Clock clock = {});
    ~BandMapSpots() override;
    BandMapSpots(const BandMapSpots&) = delete;
    BandMapSpots& operator=(const BandMapSpots&) = delete;

    // The band plan window shown (-1: none); the list is read again.
    void SetBand(int band);
    int Band() const { return band_; }
    // Minutes a spot stays; 0: spots never leave by age. The list is read again.
    void SetLifetimeMinutes(int minutes);
    int LifetimeMinutes() const { return lifetimeMinutes_; }
    // The Spots table's filters; the list is read again when they differ.
    void SetFilters(const SpotTableSettings& settings);
    // The records that name entities and continents; the list is read again.
    void SetDatabase(std::shared_ptr<const CDxccDatabase> database);
    const std::shared_ptr<const CDxccDatabase>& Database() const { return database_; }

    // Told after every change of the current spots (not for each spot of a refill).
    void SetChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

    // The current spots in frequency order, low to high (DX call for equal frequencies).
    const std::vector<const BandMapSpot*>& InFrequencyOrder() const;
    std::size_t Count() const { return spots_.size(); }
    // Age in milliseconds on the clock, and the share of its lifetime a spot has used (0 to
    // 1; with no lifetime, of the default one).
    std::int64_t AgeMs(const BandMapSpot& spot) const;
    double AgeShare(const BandMapSpot& spot) const;
    // Drops the spots that outlived the lifetime; true when any left.
    bool DropExpired();
    std::int64_t Now() const { return clock_(); }

    // Current spots per band of the plan in `spots`, filters applied (where the busiest band
    // is when a map opens).
    std::array<int, kBandCount> CountPerBand(const SpotList& spots) const;

    // SpotFeedObserver
    void SpotsAppended(const SpotList& spots) override;
    void SpotsDropped(std::size_t count) override;
    void SpotsRefilled(const SpotList& spots) override;
    void SpotListCleared() override;

private:
    // The spot as the map would keep it, when it is current and passes the filters.
    bool Take(const DxSpot& spot, std::int64_t now, int band, BandMapSpot* out) const;
    bool Keep(BandMapSpot&& spot);
    void Reread();
    void Changed();

    SpotFeed* feed_;
    Clock clock_;
    std::shared_ptr<const CDxccDatabase> database_;
    std::vector<std::uint32_t> continentBits_;
    SpotTableSettings filters_;
    int band_ = -1;
    int lifetimeMinutes_ = kDefaultLifetimeMinutes;
    // Spots of the list are numbered in arrival order: the first listed spot's number, and
    // how many of the list have been looked at.
    std::uint32_t base_ = 0;
    std::size_t taken_ = 0;
    std::unordered_map<std::string, BandMapSpot> spots_;  // by DX call
    mutable std::vector<const BandMapSpot*> ordered_;
    mutable bool orderValid_ = false;
    std::function<void()> changed_;
};
