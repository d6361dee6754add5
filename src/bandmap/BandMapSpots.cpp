#include "BandMapSpots.h"

#include <QDateTime>
#include <algorithm>

#include "prefix/CDxccDatabase.h"
#include "spots/IgnoreLists.h"
#include "spots/SpotFacts.h"
#include "spots/SpotTime.h"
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

void BandMapSpots::IgnoreListsChanged() { Reread(); }

void BandMapSpots::SetDatabase(std::shared_ptr<const CDxccDatabase> database) {
    database_ = std::move(database);
    continentBits_ = ContinentBitsOf(database_.get());
    judge_.SetDatabase(database_);
    Reread();
}

void BandMapSpots::SetNeedIndex(std::shared_ptr<const LogIndex> index) {
    judge_.SetIndex(std::move(index));
    if (filters_.neededOnly) Reread();
}

NeedStatus BandMapSpots::NeedOf(const BandMapSpot& spot) const {
    if (!judge_.HasIndex()) return NeedStatus::None;
    // The DX call's record alone: every label in sight asks at each repaint.
    return judge_.StatusOf(judge_.RecordOf(spot.call), band_, spot.mode, spot.call);
}

std::int64_t BandMapSpots::AgeMsAt(const BandMapSpot& spot, std::int64_t now) {
    return std::max<std::int64_t>(now - spot.bornMs, 0);
}

double BandMapSpots::AgeShareAt(const BandMapSpot& spot, std::int64_t now) const {
    const int minutes = lifetimeMinutes_ > 0 ? lifetimeMinutes_ : kDefaultLifetimeMinutes;
    return std::min(1.0, static_cast<double>(AgeMsAt(spot, now)) / (minutes * kMinuteMs));
}

bool BandMapSpots::Take(const DxSpot& spot, std::int64_t now, int band, Candidate* out) const {
    // The band's own window first: most spots of a flood are on other bands.
    if (spot.freqKHz <= 0 || !kBandPlan[static_cast<std::size_t>(band)].Contains(spot.freqKHz) ||
        BandIndexOf(spot.freqKHz) != band)
        return false;
    const SpotLineParts parts = ReadSpotLineParts(spot.line);
    // A spot without a time of its own is as old as its arrival here; a spot of the node's
    // listing has the date the node gave it (last week's spot of this hour is no current one),
    // a live spot the last such time of day.
    std::int64_t born = now;
    if (parts.minuteOfDay >= 0) {
        const int day = spot_time::DayOfSpotLine(spot.line);
        born = std::min(day >= 0 ? day * kDayMs + parts.minuteOfDay * kMinuteMs
                                 : SpottedAt(parts.minuteOfDay, now),
                        now);
    }
    if (lifetimeMinutes_ > 0 && now - born > lifetimeMinutes_ * kMinuteMs) return false;
    const std::string_view call = spot.dxCall();
    if (call.empty()) return false;
    // Ignored spotters, calls and words leave every view but the terminal.
    if (const IgnoreLists* ignored = feed_ ? feed_->Ignored() : nullptr;
        ignored && !ignored->Empty() && ignored->Ignores(spot))
        return false;
    // Only what the radio can be tuned to has a place on the scale.
    const std::string_view text = spot.freqText();
    const qint64 hz = station::KilohertzBytesToHz(text);
    if (hz <= 0) return false;
    SpotMode mode = SpotMode::None;
    if (filters_.ShowsEverything()) {
        // As the table names a spot's mode, without the facts only its filters need.
        mode = ModeFromComment(parts.comment);
        if (mode == SpotMode::None) mode = ModeFromFrequency(spot.freqKHz);
    } else {
        // The entities only where a continent filter or "Needed only" asks for them: on a
        // busy band the lookups would cost more than everything else the map does.
        const bool needs = filters_.neededOnly && judge_.HasIndex();
        const bool entities = needs || filters_.dxContinents != kAllContinents ||
                              filters_.spotterContinents != kAllContinents;
        const SpotFacts facts =
            SpotFacts::Of(spot, entities ? database_.get() : nullptr, MinuteOfDay(now), 0);
        if (!PassesTableFilters(filters_, continentBits_, facts)) return false;
        // Without a log nothing is needed or not: "Needed only" keeps every spot then, as in
        // the table.
        if (needs && !(filters_.neededStatuses &
                       NeedBit(judge_.StatusOf(facts.dxEntity, band, facts.mode, call))))
            return false;
        mode = facts.mode;
    }
    if (out) {
        out->call = call;
        out->line = spot.line;
        out->kHz = static_cast<double>(hz) / 1000.0;
        out->minute = parts.minuteOfDay;
        out->mode = mode;
        out->bornMs = born;
        out->spotter = parts.spotter;
    }
    return true;
}

// One label per DX call: a newer spot moves it (a listed spot older than the one shown does
// not). True when the spot was kept.
std::uint32_t BandMapSpots::SlotOf(std::string_view call, std::uint32_t hash) const {
    return slotOf_.Find(hash, [&](std::uint32_t slot) { return slots_[slot].call == call; });
}

bool BandMapSpots::Keep(const Candidate& candidate, std::uint32_t number) {
    const std::uint32_t hash = CallIndex::HashOf(candidate.call);
    std::uint32_t slot = SlotOf(candidate.call, hash);
    if (slot == CallIndex::kNone) {
        if (!freeSlots_.empty()) {
            slot = freeSlots_.back();
            freeSlots_.pop_back();
        } else {
            slot = static_cast<std::uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        slots_[slot].call.assign(candidate.call);
        slotOf_.Insert(hash, slot);
    } else if (slots_[slot].bornMs > candidate.bornMs) {
        return false;
    }
    BandMapSpot& spot = slots_[slot];
    spot.line.assign(candidate.line);  // the old line's room is used again
    spot.kHz = candidate.kHz;
    spot.minute = candidate.minute;
    spot.mode = candidate.mode;
    spot.bornMs = candidate.bornMs;
    spot.number = number;
    const std::size_t start =
        static_cast<std::size_t>(candidate.spotter.data() - candidate.line.data());
    spot.spotterStart = static_cast<std::uint8_t>(std::min<std::size_t>(start, 255));
    spot.spotterLength = static_cast<std::uint8_t>(
        start <= 255 ? std::min<std::size_t>(candidate.spotter.size(), 255 - start) : 0);
    orderValid_ = false;
    return true;
}

void BandMapSpots::Forget(std::uint32_t slot) {
    BandMapSpot& spot = slots_[slot];
    slotOf_.Erase(CallIndex::HashOf(spot.call), [&](std::uint32_t s) { return s == slot; });
    spot.call.clear();
    freeSlots_.push_back(slot);
}

void BandMapSpots::ForgetAll() {
    slotOf_.Clear();
    slots_.clear();
    freeSlots_.clear();
    ++removals_;
    orderValid_ = false;
}

void BandMapSpots::SpotsAppended(const SpotList& spots) {
    // A list shorter than what was read was emptied behind our back.
    if (spots.size() < taken_) SpotListCleared();
    if (spots.size() == taken_) return;
    const std::int64_t now = clock_();
    bool changed = false;
    for (std::size_t i = taken_; i < spots.size() && band_ >= 0; ++i) {
        Candidate candidate;
        if (Take(spots[i], now, band_, &candidate))
            changed = Keep(candidate, base_ + static_cast<std::uint32_t>(i)) || changed;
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
    if (slotOf_.Size() == 0) return;
    ForgetAll();
    Changed();
}

void BandMapSpots::Reread() {
    ForgetAll();
    base_ += static_cast<std::uint32_t>(taken_);
    taken_ = 0;
    if (feed_) {
        const SpotList& list = feed_->Spots();
        const std::int64_t now = clock_();
        for (std::size_t i = 0; i < list.size() && band_ >= 0; ++i) {
            Candidate candidate;
            if (Take(list[i], now, band_, &candidate))
                Keep(candidate, base_ + static_cast<std::uint32_t>(i));
        }
        taken_ = list.size();
    }
    Changed();
}

bool BandMapSpots::DropExpired() {
    const std::int64_t now = clock_();
    const std::size_t before = slotOf_.Size();
    for (std::uint32_t slot = 0; slot < slots_.size(); ++slot) {
        const BandMapSpot& spot = slots_[slot];
        if (spot.call.empty()) continue;
        const bool old = lifetimeMinutes_ > 0 && now - spot.bornMs > lifetimeMinutes_ * kMinuteMs;
        // A spot that left the feed's list (its length limit) leaves the map as well.
        const bool unlisted = static_cast<std::uint32_t>(spot.number - base_) >= taken_;
        if (old || unlisted) Forget(slot);
    }
    if (slotOf_.Size() == before) return false;
    ++removals_;
    orderValid_ = false;
    Changed();
    return true;
}

const BandMapSpot* BandMapSpots::Find(std::string_view call) const {
    const std::uint32_t slot = SlotOf(call, CallIndex::HashOf(call));
    return slot == CallIndex::kNone ? nullptr : &slots_[slot];
}

std::uint16_t BandMapSpots::EntityOf(const BandMapSpot& spot) const {
    // As the Spots table names a spot's entity (upper case, as the prefix rules compare).
    return SpotFacts::Of(DxSpot::FromLine(spot.line), database_.get(), 0, 0).dxEntity;
}

const std::vector<const BandMapSpot*>& BandMapSpots::InFrequencyOrder() const {
    if (orderValid_) return ordered_;
    keys_.clear();
    keys_.reserve(slotOf_.Size());
    for (const BandMapSpot& spot : slots_) {
        const std::string& call = spot.call;
        if (call.empty()) continue;
        std::uint64_t prefix = 0;
        for (std::size_t i = 0; i < 8; ++i)
            prefix = (prefix << 8) | (i < call.size() ? static_cast<unsigned char>(call[i]) : 0);
        keys_.push_back({spot.kHz, prefix, &spot});
    }
    std::sort(keys_.begin(), keys_.end(), [](const OrderKey& a, const OrderKey& b) {
        if (a.kHz != b.kHz) return a.kHz < b.kHz;
        if (a.callPrefix != b.callPrefix) return a.callPrefix < b.callPrefix;
        return a.spot->call < b.spot->call;
    });
    ordered_.resize(keys_.size());
    for (std::size_t i = 0; i < keys_.size(); ++i) ordered_[i] = keys_[i].spot;
    orderValid_ = true;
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
