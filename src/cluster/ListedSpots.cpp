#include "ListedSpots.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "spots/SpotDetails.h"
#include "spots/SpotTime.h"

namespace listed_spots {

namespace {

// Spots may come a little out of time order (a skimmer's clock, a slow link): copies of the
// listed ones are looked for this far before the oldest of them.
constexpr std::int64_t kSlackMinutes = 60;

struct Timed {
    const DxSpot* spot;
    std::int64_t stamp;
};

// Minutes since 1970: a listed spot's from its date, a live one's from the time of day closest
// to `reference`; a spot without a time counts as made at `reference`.
std::int64_t StampOf(const DxSpot& spot, const SpotLineParts& parts, std::int64_t reference) {
    if (parts.minuteOfDay < 0) return reference;
    const int day = spot_time::DayOfSpotLine(spot.line);
    if (day >= 0) return spot_time::Stamp(day, parts.minuteOfDay);
    return spot_time::ClosestStamp(parts.minuteOfDay, reference);
}

// What makes two spots one: DX call, frequency, spotter and time.
std::string KeyOf(const DxSpot& spot, std::string_view spotter, std::int64_t stamp) {
    std::string key(spot.dxCall());
    key.append(1, '\x1f').append(spot.freqText()).append(1, '\x1f').append(spotter);
    key.append(1, '\x1f').append(std::to_string(stamp));
    return key;
}

}  // namespace

Placed Place(SpotList& list, const SpotList& listed, std::int64_t now, std::size_t limit) {
    Placed placed;
    placed.from = list.size();
    if (listed.empty()) return placed;

    // Oldest first; a node lists newest first, so spots of one minute keep that order turned.
    std::vector<Timed> incoming;
    incoming.reserve(listed.size());
    for (auto it = listed.rbegin(); it != listed.rend(); ++it)
        incoming.push_back({&*it, StampOf(*it, ReadSpotLineParts(it->line), now)});
    std::stable_sort(incoming.begin(), incoming.end(),
                     [](const Timed& a, const Timed& b) { return a.stamp < b.stamp; });
    const std::int64_t oldest = incoming.front().stamp;

    // Back from the end of the list, as far as a copy of a listed spot could stand: the
    // spots' times, where the oldest listed spot goes, and what is there already.
    std::unordered_set<std::string> present;
    std::vector<std::int64_t> stamps;  // of the spots walked, the last one first
    std::size_t from = SIZE_MAX;
    std::size_t i = list.size();
    std::int64_t reference = now;
    for (; i > 0; --i) {
        const DxSpot& spot = list[i - 1];
        const SpotLineParts parts = ReadSpotLineParts(spot.line);
        const std::int64_t stamp = StampOf(spot, parts, reference);
        if (stamp < oldest - kSlackMinutes) break;
        reference = stamp;
        stamps.push_back(stamp);
        if (from == SIZE_MAX && stamp <= oldest) from = i;
        present.insert(KeyOf(spot, parts.spotter, stamp));
    }
    if (from == SIZE_MAX) from = i;

    std::vector<Timed> kept;
    kept.reserve(incoming.size());
    for (const Timed& t : incoming)
        if (present.insert(KeyOf(*t.spot, ReadSpotLineParts(t.spot->line).spotter, t.stamp)).second)
            kept.push_back(t);
    // At the length limit, what would go in among the oldest spots would leave again at once
    // (and make the views take the whole list again for nothing).
    const std::size_t total = list.size() + kept.size();
    if (limit > 0 && total > limit) {
        const std::size_t drop = total - limit;
        std::size_t merged = 0, tail = from;
        std::vector<Timed> staying;
        for (std::size_t k = 0; k < kept.size(); ++k) {
            while (tail < list.size() && stamps[list.size() - 1 - tail] <= kept[k].stamp) {
                ++tail;
                ++merged;
            }
            if (from + merged >= drop) staying.push_back(kept[k]);
            ++merged;
        }
        kept.swap(staying);
    }
    placed.added = kept.size();
    if (kept.empty()) return placed;
    placed.from = from;

    if (from == list.size()) {
        for (const Timed& t : kept) list.push_back(*t.spot);
        return placed;
    }
    // The spots from `from` on and the listed ones, merged by time; at the same time the
    // spot that was there first stays first. Copied: the list gives their room back below.
    std::vector<std::string> merged;
    merged.reserve(list.size() - from + kept.size());
    std::size_t next = 0;
    for (std::size_t at = from; at < list.size(); ++at) {
        const std::int64_t stamp = stamps[list.size() - 1 - at];
        while (next < kept.size() && kept[next].stamp < stamp)
            merged.emplace_back(kept[next++].spot->line);
        merged.emplace_back(list[at].line);
    }
    while (next < kept.size()) merged.emplace_back(kept[next++].spot->line);
    list.DropBack(list.size() - from);
    for (const std::string& line : merged) list.AppendLine(line);
    placed.moved = true;
    return placed;
}

}  // namespace listed_spots
