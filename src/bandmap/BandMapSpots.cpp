#include "BandMapSpots.h"

#include <QDateTime>
#include <algorithm>

#include "prefix/CDxccDatabase.h"
#include "spots/SpotFacts.h"
#include "spots/TableFilter.h"
#include "station/SpotMode.h"

namespace {

constexpr std::int64_t kDayMs = 24 * 60 * 60 * 1000;
constexpr std::int64_t kMinuteMs = 60 * 1000;

// When a spot with this UTC time of day was made: the last such minute before now, give or
// take a node clock running a little ahead.
std::int64_t SpottedAt(int minute, std::int64_t now) {
    const std::int64_t dayStart = now - ((now % kDayMs) + kDayMs) % kDayMs;
    std::int64_t at = dayStart + minute * kMinuteMs;
    if (at > now + BandMapSpots::kClockSkewMs) at -= kDayMs;
    return at;
}

int MinuteOfDay(std::int64_t now) {
    return static_cast<int>((((now % kDayMs) + kDayMs) % kDayMs) / kMinuteMs);
}

}  // namespace

BandMapSpots::BandMapSpots(SpotFeed* feed, Clock clock) : feed_(feed), clock_(std::move(clock)) {
    if (!clock_) clock_ = [] { return QDateTime::currentMSecsSinceEpoch(); };
    if (feed_) feed_->AddSpotObserver(this);
}

BandMapSpots::~BandMapSpots() {
    if (feed_) feed_->RemoveSpotObserver(this);
}

void BandMapSpots::SetBand(int band) {
    band_ = band >= 0 && band < kBandCount ? band : -1;
    Reread();
}

void BandMapSpots::SetLifetimeMinutes(int minutes) {
    lifetimeMinutes_ = std::max(minutes, 0);
    Reread();
}

void BandMapSpots::SetFilters(const SpotTableSettings& settings) {
    if (settings.SameFilters(filters_)) return;
    filters_ = settings;
    Reread();
}

void BandMapSpots::SetDatabase(std::shared_ptr<const CDxccDatabase> database) {
    database_ = std::move(database);
    continentBits_ = ContinentBitsOf(database_.get());
    Reread();
}

std::int64_t BandMapSpots::AgeMs(const BandMapSpot& spot) const {
    return std::max<std::int64_t>(clock_() - spot.bornMs, 0);
}

double BandMapSpots::AgeShare(const BandMapSpot& spot) const {
    const int minutes = lifetimeMinutes_ > 0 ? lifetimeMinutes_ : kDefaultLifetimeMinutes;
    return std::min(1.0, static_cast<double>(AgeMs(spot)) / (minutes * kMinuteMs));
}

bool BandMapSpots::Take(const DxSpot& spot, std::int64_t now, int band, BandMapSpot* out) const {
    if (spot.freqKHz <= 0 || BandIndexOf(spot.freqKHz) != band) return false;
    const SpotLineParts parts = ReadSpotLineParts(spot.line);
    // A spot without a time of its own is as old as its arrival here.
    const std::int64_t born =
        parts.minuteOfDay >= 0 ? std::min(SpottedAt(parts.minuteOfDay, now), now) : now;
    if (lifetimeMinutes_ > 0 && now - born > lifetimeMinutes_ * kMinuteMs) return false;
    const std::string_view call = spot.dxCall();
    if (call.empty()) return false;
    // Only what the radio can be tuned to has a place on the scale.
    const std::string_view text = spot.freqText();
    const qint64 hz = station::KilohertzTextToHz(QString::fromLatin1(text.data(), text.size()));
    if (hz <= 0) return false;
    const SpotFacts facts = SpotFacts::Of(spot, database_.get(), MinuteOfDay(now), 0);
    if (!PassesTableFilters(filters_, continentBits_, facts)) return false;
    if (out) {
        out->call.assign(call);
        out->frequencyText.assign(text);
        out->kHz = static_cast<double>(hz) / 1000.0;
        out->spotter.assign(parts.spotter);
        out->comment.assign(parts.comment);
        out->minute = parts.minuteOfDay;
        out->mode = facts.mode;
        out->dxEntity = facts.dxEntity;
        out->bornMs = born;
    }
    return true;
}

// One label per DX call: a newer spot moves it (a listed spot older than the one shown does
// not). True when the spot was kept.
bool BandMapSpots::Keep(BandMapSpot&& spot) {
    auto [it, added] = spots_.try_emplace(spot.call);
    if (!added && it->second.bornMs > spot.bornMs) return false;
    it->second = std::move(spot);
    orderValid_ = false;
    return true;
}

void BandMapSpots::SpotsAppended(const SpotList& spots) {
    // A list shorter than what was read was emptied behind our back.
    if (spots.size() < taken_) SpotListCleared();
    if (spots.size() == taken_) return;
    const std::int64_t now = clock_();
    bool changed = false;
    for (std::size_t i = taken_; i < spots.size() && band_ >= 0; ++i) {
        BandMapSpot spot;
        if (!Take(spots[i], now, band_, &spot)) continue;
        spot.number = base_ + static_cast<std::uint32_t>(i);
        changed = Keep(std::move(spot)) || changed;
    }
    taken_ = spots.size();
    if (changed) Changed();
}

void BandMapSpots::SpotsDropped(std::size_t count) {
    // The spots keep their labels until their age or the next prune: the map shows copies.
    base_ += static_cast<std::uint32_t>(count);
    taken_ -= std::min(count, taken_);
}

void BandMapSpots::SpotsRefilled(const SpotList&) { Reread(); }

void BandMapSpots::SpotListCleared() {
    base_ += static_cast<std::uint32_t>(taken_);
    taken_ = 0;
    if (spots_.empty()) return;
    spots_.clear();
    orderValid_ = false;
    Changed();
}

void BandMapSpots::Reread() {
    spots_.clear();
    orderValid_ = false;
    base_ += static_cast<std::uint32_t>(taken_);
    taken_ = 0;
    if (feed_) {
        const SpotList& list = feed_->Spots();
        const std::int64_t now = clock_();
        for (std::size_t i = 0; i < list.size() && band_ >= 0; ++i) {
            BandMapSpot spot;
            if (!Take(list[i], now, band_, &spot)) continue;
            spot.number = base_ + static_cast<std::uint32_t>(i);
            Keep(std::move(spot));
        }
        taken_ = list.size();
    }
    Changed();
}

bool BandMapSpots::DropExpired() {
    const std::int64_t now = clock_();
    const std::size_t before = spots_.size();
    std::erase_if(spots_, [&](const auto& entry) {
        const BandMapSpot& spot = entry.second;
        const bool old = lifetimeMinutes_ > 0 && now - spot.bornMs > lifetimeMinutes_ * kMinuteMs;
        // A spot that left the feed's list (its length limit) leaves the map as well.
        const bool unlisted = static_cast<std::uint32_t>(spot.number - base_) >= taken_;
        return old || unlisted;
    });
    if (spots_.size() == before) return false;
    orderValid_ = false;
    Changed();
    return true;
}

const std::vector<const BandMapSpot*>& BandMapSpots::InFrequencyOrder() const {
    if (!orderValid_) {
        ordered_.clear();
        ordered_.reserve(spots_.size());
        for (const auto& entry : spots_) ordered_.push_back(&entry.second);
        std::sort(ordered_.begin(), ordered_.end(), [](const BandMapSpot* a, const BandMapSpot* b) {
            return a->kHz != b->kHz ? a->kHz < b->kHz : a->call < b->call;
        });
        orderValid_ = true;
    }
    return ordered_;
}

std::array<int, kBandCount> BandMapSpots::CountPerBand(const SpotList& spots) const {
    std::array<int, kBandCount> counts{};
    const std::int64_t now = clock_();
    for (const DxSpot& spot : spots) {
        const int band = spot.freqKHz > 0 ? BandIndexOf(spot.freqKHz) : -1;
        if (band >= 0 && Take(spot, now, band, nullptr)) ++counts[static_cast<std::size_t>(band)];
    }
    return counts;
}

void BandMapSpots::Changed() {
    if (changed_) changed_();
}
