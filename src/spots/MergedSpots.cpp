/*
 * Merges the spot events of several connection feeds into the one shared list and passes each
 * event on to its own observers, keeping for every listed spot a 16-bit mask of the nodes that
 * brought it. Each Source registers with one feed when built and unregisters when destroyed, and
 * forwards appends, drops, reorders, refills and clears to the private handlers. spotSources_
 * follows the list index by index, and base_ turns a list index into a running number, so
 * RepeatIndex entries stay valid after the front of the list is dropped. Repeats looks a new spot
 * up in that index and, on a recent close match from another node, adds that node's bit to the
 * listed spot. Forget resets the masks, the index and base_ together whenever the list shrank
 * without being reported.
 */
#include "MergedSpots.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "SpotDetails.h"
#include "SpotReader.h"

namespace {

// Matches the width of the std::uint16_t source mask: SourceBit gives bit 0 to names past this
// many.
constexpr int kMostSources = 16;

// Lengths must match first; only ASCII a to z are folded, so "dl1abc" equals "DL1ABC".
bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto upper = [](char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; };
               return upper(x) == upper(y);
           });
}

// The frequency text in hundredths of a kHz ("14025.25" gives 1402525); -1 without digits.
long long Hundredths(std::string_view text) {
    long long value = 0;
    bool digits = false;
    std::size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        digits = true;
        // The cap keeps the later multiplication by 100 from overflowing; an integer part above
        // 10^12 gives -1.
        if (value > 1'000'000'000'000LL) return -1;
    }
    value *= 100;
    if (i < text.size() && text[i] == '.') {
        int scale = 10;
        // The scale goes 10, then 1, then 0, so only two fraction digits count: "14025.257" gives
        // 1402525 and ".5" gives 50.
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9' && scale > 0; ++i) {
            value += (text[i] - '0') * scale;
            scale /= 10;
            digits = true;
        }
    }
    // "7." gives 700 because the integer digits already set digits; "abc" or "" gives -1.
    return digits ? value : -1;
}

// Distance on a 24-hour clock taken the shorter way round: minutes 1439 and 1 give d = 1438 and a
// result of 2.
int MinutesApart(int a, int b) {
    const int d = std::abs(a - b) % (24 * 60);
    return std::min(d, 24 * 60 - d);
}

}  // namespace

// Takes up what one connection's feed tells its views about the list.
class MergedSpots::Source : public SpotFeedObserver {
public:
    // Registers itself with the feed here and unregisters in the destructor, so destroying a
    // Source is enough to detach it; copying is deleted because the feed holds this pointer.
    Source(MergedSpots& merged, SpotFeed& feed, std::function<QString()> node)
        : merged_(merged), feed_(feed), node_(std::move(node)) {
        feed_.AddSpotObserver(this);
    }
    ~Source() override { feed_.RemoveSpotObserver(this); }
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    SpotFeed& Feed() const { return feed_; }
    // An unset node function gives an empty name, which SourceBit turns into bit 0.
    QString Node() const { return node_ ? node_() : QString(); }

    void SpotsAppended(const SpotList& spots) override { merged_.Appended(*this, spots); }
    void SpotsDropped(std::size_t count) override { merged_.Dropped(count); }
    void SpotsReordered(const SpotList& spots, std::size_t from) override {
        merged_.Reordered(*this, spots, from);
    }
    void SpotsRefilled(const SpotList&) override {
        // Views are refilled with the merged list, not with the list the feed passed.
        merged_.TellViews([this](SpotFeedObserver& o) { o.SpotsRefilled(merged_.list_); });
    }
    void SpotListCleared() override { merged_.Cleared(); }

private:
    MergedSpots& merged_;
    SpotFeed& feed_;
    std::function<QString()> node_;
};

MergedSpots::MergedSpots() = default;

// Clearing here detaches every feed before any member is destroyed.
MergedSpots::~MergedSpots() { sources_.clear(); }

void MergedSpots::AddSource(SpotFeed& feed, std::function<QString()> node) {
    // Removing first keeps at most one Source per feed, so adding a feed again only replaces its
    // node function.
    RemoveSource(feed);
    sources_.push_back(std::make_unique<Source>(*this, feed, std::move(node)));
}

void MergedSpots::RemoveSource(SpotFeed& feed) {
    // Erasing destroys the Source, and its destructor unregisters it from the feed.
    std::erase_if(sources_, [&feed](const auto& s) { return &s->Feed() == &feed; });
}

void MergedSpots::AddSpotObserver(SpotFeedObserver* observer) {
    // Null and duplicate observers are ignored, so each view is told once per event.
    if (observer && std::find(views_.begin(), views_.end(), observer) == views_.end())
        views_.push_back(observer);
}

void MergedSpots::RemoveSpotObserver(SpotFeedObserver* observer) { std::erase(views_, observer); }

// Only differences of these seconds are used, as unsigned subtractions, so truncating to 32 bits
// does no harm.
std::uint32_t MergedSpots::Now() const {
    if (clock_) return clock_();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

// Bits are handed out in order of first appearance and names are never removed, so a bit keeps
// naming the same node: the first name gets 1 and the second gets 2. Names compare exactly, and a
// seventeenth new name gets 0.
std::uint16_t MergedSpots::SourceBit(const QString& node) {
    if (node.isEmpty()) return 0;
    auto it = std::find(nodeNames_.begin(), nodeNames_.end(), node);
    if (it == nodeNames_.end()) {
        if (nodeNames_.size() >= kMostSources) return 0;
        it = nodeNames_.insert(nodeNames_.end(), node);
    }
    return static_cast<std::uint16_t>(1u << (it - nodeNames_.begin()));
}

std::uint16_t MergedSpots::SourcesOf(std::size_t spot) const {
    // Indexes past the spots taken so far report no sources.
    return spot < spotSources_.size() ? spotSources_[spot] : 0;
}

// Bits with no name behind them are skipped: with names A, B and C the mask 0b101 gives "A, C".
QString MergedSpots::SourceNames(std::uint16_t sources) const {
    QString names;
    for (std::size_t i = 0; i < nodeNames_.size(); ++i) {
        if (!(sources & (1u << i))) continue;
        if (!names.isEmpty()) names += QStringLiteral(", ");
        names += nodeNames_[i];
    }
    return names;
}

void MergedSpots::Appended(const Source& source, const SpotList& spots) {
    // Only the shared list is merged; a feed with a list of its own is not one of ours.
    if (&spots != &list_) return;
    // A list shorter than what was taken was emptied without a word.
    if (list_.size() < spotSources_.size()) Forget();
    // The spots from spotSources_.size() up to list_.size() are the new ones; each gets the bit of
    // the node its source talks to now.
    if (spotSources_.size() < list_.size()) {
        const std::uint16_t bit = SourceBit(source.Node());
        const std::uint32_t now = Now();
        for (std::size_t i = spotSources_.size(); i < list_.size(); ++i) {
            spotSources_.push_back(bit);
            const DxSpot& spot = list_[i];
            // A spot without a DX call gets its mask but no index entry, so Repeats can never
            // match it.
            if (spot.dxCall().empty()) continue;
            index_.Add(RepeatIndex::Key(spot.dxCall(), spot_reader::DxDeSpotter(spot.line)),
                       base_ + static_cast<std::uint32_t>(i), now);
        }
    }
    // Views are told even when the list did not grow.
    TellViews([this](SpotFeedObserver& o) { o.SpotsAppended(list_); });
}

void MergedSpots::Reordered(const Source& source, const SpotList& spots, std::size_t from) {
    if (&spots != &list_) return;
    // If the list shrank or `from` lies beyond the spots taken, nothing remembered can be placed:
    // start over and treat the whole list as new.
    if (list_.size() < spotSources_.size() || from > spotSources_.size()) {
        Forget();
        from = 0;
    }
    // The spots taken before `from` stand where they stood. Behind it the listing's spots
    // went in among the others, which kept their order: each keeps its nodes, found again
    // by its DX call and spotter among the remembered ones of that stretch (the first one
    // after the last found); the others are new, from this source.
    const std::uint16_t bit = SourceBit(source.Node());
    const std::uint32_t now = Now();
    const std::size_t taken = spotSources_.size();
    // Masks of the spots from `from` on, indexed by offset minus `from`.
    std::vector<std::uint16_t> moved(spotSources_.begin() + static_cast<std::ptrdiff_t>(from),
                                     spotSources_.end());
    spotSources_.resize(from);
    std::size_t next = from;  // the first of the earlier spots not yet found again
    for (std::size_t i = from; i < list_.size(); ++i) {
        const DxSpot& spot = list_[i];
        std::uint16_t bits = bit;
        std::uint32_t seconds = now;
        if (!spot.dxCall().empty()) {
            const std::uint32_t key =
                RepeatIndex::Key(spot.dxCall(), spot_reader::DxDeSpotter(spot.line));
            std::size_t found = taken;
            // Returning false visits every entry with the key, to keep the smallest offset within
            // [next, taken). With from 5, taken 8 and next 5, matches at offsets 6 and 7 give
            // found 6, the mask moved[1], and next 7.
            index_.Find(key, [&](std::uint32_t number, std::uint32_t at) {
                // Numbers from before base_ wrap to large offsets and fail the offset < taken
                // test.
                const std::uint32_t offset = number - base_;
                if (offset >= next && offset < taken && offset < found) {
                    found = offset;
                    seconds = at;
                }
                return false;
            });
            if (found < taken) {
                bits = moved[found - from];
                next = found + 1;
            } else {
                // A spot not found again counts as new: it takes the source's bit and arrives now.
                seconds = now;
            }
            // The spot is remembered under its new position and keeps its first arrival time when
            // it was found again.
            index_.Add(key, base_ + static_cast<std::uint32_t>(i), seconds);
        }
        spotSources_.push_back(bits);
    }
    TellViews([this, from](SpotFeedObserver& o) { o.SpotsReordered(list_, from); });
}

void MergedSpots::Dropped(std::size_t count) {
    // Only masks already taken can be erased; the full count still moves base_.
    const std::size_t taken = std::min(count, spotSources_.size());
    spotSources_.erase(spotSources_.begin(),
                       spotSources_.begin() + static_cast<std::ptrdiff_t>(taken));
    // Spots dropped before they were taken count as well: numbers follow the list.
    base_ += static_cast<std::uint32_t>(count);
    // With 3 spots taken and count 5, 3 masks go and base_ grows by 5.
    TellViews([count](SpotFeedObserver& o) { o.SpotsDropped(count); });
}

// Numbers restart at 0, so the index must be emptied with them, or old entries would point at new
// spots.
void MergedSpots::Forget() {
    spotSources_.clear();
    index_.Clear();
    base_ = 0;
}

void MergedSpots::Cleared() {
    Forget();
    TellViews([](SpotFeedObserver& o) { o.SpotListCleared(); });
}

// Empties the shared list, then acts as if a feed had reported the clear.
void MergedSpots::ClearSpotList() {
    list_.clear();
    Cleared();
}

void MergedSpots::RefillSpots() {
    TellViews([this](SpotFeedObserver& o) { o.SpotsRefilled(list_); });
}

bool MergedSpots::Repeats(const DxSpot& spot, const QString& node) {
    const std::uint16_t bit = SourceBit(node);
    // A node without a bit (no name, or past sixteen) or a spot without a DX call is never a
    // repeat, so the spot is listed again.
    if (bit == 0 || spot.dxCall().empty()) return false;
    const SpotLineParts parts = ReadSpotLineParts(spot);
    const long long freq = Hundredths(spot.freqText());
    const std::uint32_t now = Now();
    std::size_t at = 0;
    const bool found = index_.Find(
        RepeatIndex::Key(spot.dxCall(), parts.spotter),
        [&](std::uint32_t number, std::uint32_t seconds) {
            const std::uint32_t offset = number - base_;
            if (offset >= spotSources_.size()) return false;  // dropped meanwhile
            // A node's own spot twice is the node's business: it is listed as sent.
            if (spotSources_[offset] & bit) return false;
            // The index keeps only the newest RepeatIndex::kCapacity spots, and this bounds the
            // age as well.
            if (now - seconds > kLongestRepeatSeconds) return false;
            const DxSpot& listed = list_[offset];
            const SpotLineParts listedParts = ReadSpotLineParts(listed);
            // The key is only a hash, so the call and the spotter are compared again.
            if (!SameText(listed.dxCall(), spot.dxCall()) ||
                !SameText(listedParts.spotter, parts.spotter))
                return false;
            const long long listedFreq = Hundredths(listed.freqText());
            // The frequencies must be within 100 hundredths, which is 1 kHz: 14025.00 and 14025.90
            // differ by 90 and pass. An unreadable frequency never matches.
            if (freq < 0 || listedFreq < 0 ||
                std::llabs(freq - listedFreq) > kRepeatHundredthsOfKHz)
                return false;
            // The spots' own times when both lines carry one; else when they arrived.
            if (parts.minuteOfDay >= 0 && listedParts.minuteOfDay >= 0) {
                // Minute-of-day values are compared across midnight, so 23:59 and 00:01 are 2
                // minutes apart.
                if (MinutesApart(parts.minuteOfDay, listedParts.minuteOfDay) > kRepeatMinutes)
                    return false;
            } else if (now - seconds > static_cast<std::uint32_t>(kRepeatMinutes * 60)) {
                return false;
            }
            // The first candidate that passes, in probe order, takes the node's bit and ends the
            // search.
            spotSources_[offset] |= bit;
            at = offset;
            return true;
        });
    // Views are told only of the one spot whose mask changed.
    if (found) TellViews([at](SpotFeedObserver& o) { o.SpotSourcesChanged(at); });
    return found;
}

bool MergedSpots::LoadIgnoreLists() {
    IgnoreLists stored = IgnoreLists::Load();
    // Views are told only when the stored lists differ from the ones held.
    if (stored == ignored_) return false;
    ignored_ = std::move(stored);
    TellViews([](SpotFeedObserver& o) { o.IgnoreListsChanged(); });
    return true;
}

bool MergedSpots::SetIgnoreLists(const IgnoreLists& lists) {
    ignored_ = lists;
    const bool stored = ignored_.Save();
    // Views are told even when saving failed; the return value reports only the save.
    TellViews([](SpotFeedObserver& o) { o.IgnoreListsChanged(); });
    return stored;
}
