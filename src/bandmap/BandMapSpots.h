// The spots a band map shows: of the feed's spot list, those on one band of the band plan that
// are still current (younger than the lifetime) and pass the Spots table's filters, one per
// DX call (its newest spot). No widgets: the map's view reads them in frequency order.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CallIndex.h"
#include "spots/BandPlan.h"
#include "spots/DxSpot.h"
#include "spots/NeedJudge.h"
#include "spots/SpotDetails.h"
#include "spots/SpotFeed.h"
#include "spots/SpotTableSettings.h"

class CDxccDatabase;

// What the map keeps of a spot: a copy of its line, since the spot may leave the feed's list
// first. A busy band holds tens of thousands of them: the parts read seldom are read from the
// line when asked.
struct BandMapSpot {
    std::string call;
    std::string line;
    double kHz = 0;
    int minute = -1;  // the line's own UTC time of day, -1 when it has none
    SpotMode mode = SpotMode::None;
    std::int64_t bornMs = 0;        // when it was spotted (UTC ms), by its time or arrival
    std::uint32_t number = 0;       // its number in the feed's list (see BandMapSpots)
    std::uint8_t spotterStart = 0;  // where the spotter is in the line (each label shows it)
    std::uint8_t spotterLength = 0;

    // As sent ("14025.0"): what a tune sends.
    std::string_view FrequencyText() const { return DxSpot::FromLine(line).freqText(); }
    std::string_view Spotter() const {
        return std::string_view(line).substr(spotterStart, spotterLength);
    }
    std::string_view Comment() const { return ReadSpotLineParts(line).comment; }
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
    // The record of a spot's DX call in the database, or 0xFFFF.
    std::uint16_t EntityOf(const BandMapSpot& spot) const;
    // The operator's logs (null: none chosen or none read); the list is read again when
    // "Needed only" keeps other spots now.
    void SetNeedIndex(std::shared_ptr<const LogIndex> index);
    // What the logs say of working the spot's call on this band in its mode.
    NeedStatus NeedOf(const BandMapSpot& spot) const;

    // Told after every change of the current spots (not for each spot of a refill).
    void SetChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }
    // Counts the changes that took spots away: pointers to spots stay valid while it stays
    // the same (new and moved spots keep every other spot in place).
    std::uint64_t Removals() const { return removals_; }

    // The current spots in frequency order, low to high (DX call for equal frequencies).
    const std::vector<const BandMapSpot*>& InFrequencyOrder() const;
    // The current spot of a DX call, or nullptr.
    const BandMapSpot* Find(std::string_view call) const;
    std::size_t Count() const { return slotOf_.Size(); }
    // Age in milliseconds on the clock, and the share of its lifetime a spot has used (0 to
    // 1; with no lifetime, of the default one).
    std::int64_t AgeMs(const BandMapSpot& spot) const { return AgeMsAt(spot, clock_()); }
    double AgeShare(const BandMapSpot& spot) const { return AgeShareAt(spot, clock_()); }
    // The same at a time read once for many spots.
    static std::int64_t AgeMsAt(const BandMapSpot& spot, std::int64_t now);
    double AgeShareAt(const BandMapSpot& spot, std::int64_t now) const;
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
    // The ignore lists changed: ignored spots leave the map, unignored ones come back.
    void IgnoreListsChanged() override;

private:
    // A spot of the list as the map would keep it; its views are into the list's line.
    struct Candidate {
        std::string_view call;
        std::string_view line;
        std::string_view spotter;  // within line
        double kHz = 0;
        int minute = -1;
        SpotMode mode = SpotMode::None;
        std::int64_t bornMs = 0;
    };
    // Whether the spot is on `band`, current and passes the filters.
    bool Take(const DxSpot& spot, std::int64_t now, int band, Candidate* out) const;
    bool Keep(const Candidate& candidate, std::uint32_t number);
    std::uint32_t SlotOf(std::string_view call, std::uint32_t hash) const;
    void Forget(std::uint32_t slot);
    void ForgetAll();
    void Reread();
    void Changed();

    SpotFeed* feed_;
    Clock clock_;
    std::shared_ptr<const CDxccDatabase> database_;
    std::vector<std::uint32_t> continentBits_;
    NeedJudge judge_;
    SpotTableSettings filters_;
    int band_ = -1;
    int lifetimeMinutes_ = kDefaultLifetimeMinutes;
    // Spots of the list are numbered in arrival order: the first listed spot's number, and
    // how many of the list have been looked at.
    std::uint32_t base_ = 0;
    std::size_t taken_ = 0;
    // The spots lie one after another (a busy band holds tens of thousands, read in order at
    // each layout); a slot whose spot left has no call and waits to be used again. A deque:
    // spots keep their place as it grows.
    std::deque<BandMapSpot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    CallIndex slotOf_;
    // Sort keys next to the spots they order: sorting tens of thousands of spots by
    // following each pointer costs a cache miss per comparison.
    struct OrderKey {
        double kHz;
        std::uint64_t callPrefix;  // the first eight characters, big-endian
        const BandMapSpot* spot;
    };
    mutable std::vector<OrderKey> keys_;
    mutable std::vector<const BandMapSpot*> ordered_;
    std::uint64_t removals_ = 0;
    mutable bool orderValid_ = false;
    std::function<void()> changed_;
};
