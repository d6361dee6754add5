/*
 * Answers what a spot needs from the operator's logs. Build walks every QSO once, filling a
 * per-entity table of band, mode-group and confirmation bit masks and a hash set of call, band and
 * group keys. StatusWithoutDupe reads only that table, walking the needs from New down to
 * Unconfirmed. StatusOf adds the hash probe only when the table leaves a dupe possible. The
 * finished index is handed out as a shared pointer to const and is not changed after Build.
 */
#include "LogIndex.h"

namespace {

bool KnownBand(int band) { return band >= 0 && band < LogIndex::kBands; }

// Cw, Phone and Data map to 0, 1 and 2, the bit and array positions of Entity. None would give -1,
// so every caller checks for None first.
int GroupIndex(LogModeGroup mode) { return static_cast<int>(mode) - 1; }

}  // namespace

std::uint64_t LogIndex::SlotKey(std::uint64_t callHash, int band, LogModeGroup mode) {
    // Band + 1 keeps band 0 from multiplying to zero, so even band 0 changes the key. The group
    // lands in the top byte.
    std::uint64_t h = callHash ^ (static_cast<std::uint64_t>(band + 1) * 0x9E3779B97F4A7C15ull) ^
                      (static_cast<std::uint64_t>(mode) << 56);
    h ^= h >> 31;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 29;
    // The key is never 0, as LogCallHash's hash never is.
    return h == 0 ? 1 : h;
}

std::shared_ptr<const LogIndex> LogIndex::Build(const std::vector<const std::vector<LogQso>*>& logs,
                                                unsigned confirmations) {
    auto index = std::make_shared<LogIndex>();
    std::size_t total = 0;
    // A first pass only sums the sizes, so the set is reserved once for every QSO, including those
    // it will not hold.
    for (const std::vector<LogQso>* log : logs) total += log->size();
    index->calls_.Reserve(total);
    for (const std::vector<LogQso>* log : logs) {
        for (const LogQso& q : *log) {
            // Every QSO is counted, even one with no band, mode or entity.
            ++index->qsos_;
            const bool band = KnownBand(q.band);
            const bool mode = q.mode != LogModeGroup::None;
            // A dupe key needs both a known band and a group. A QSO lacking either can still mark
            // its entity below.
            if (band && mode) index->calls_.Insert(SlotKey(q.callHash, q.band, q.mode));
            if (q.entity == kNoEntityKey) continue;
            if (q.entity >= index->entities_.size()) index->entities_.resize(q.entity + 1u);
            Entity& e = index->entities_[q.entity];
            e.worked = true;
            // With no known band the bit is 0: the entity counts as worked, and in its group, but
            // no band is marked.
            const std::uint64_t bit = band ? 1ull << q.band : 0;
            e.bands |= bit;
            if (!mode) continue;
            // For example, band 3 in Phone gives group index 1: modes |= 2, and bandsWorked[1] |=
            // 8.
            e.modes |= static_cast<std::uint8_t>(1u << GroupIndex(q.mode));
            e.bandsWorked[static_cast<std::size_t>(GroupIndex(q.mode))] |= bit;
            // Any one of the chosen confirmation bits is enough; a confirmations argument of 0
            // leaves every entity unconfirmed.
            if (q.confirmations & confirmations)
                e.confirmed[static_cast<std::size_t>(GroupIndex(q.mode))] |= bit;
        }
    }
    return index;
}

NeedStatus LogIndex::StatusOf(std::uint16_t entity, int band, LogModeGroup mode,
                              std::uint64_t callHash) const {
    bool maybeWorked = false;
    const NeedStatus status = StatusWithoutDupe(entity, band, mode, maybeWorked);
    // The dupe probe runs only when the table found no other need and both band and group are
    // known.
    return maybeWorked && Worked(callHash, band, mode) ? NeedStatus::Worked : status;
}

bool LogIndex::Worked(std::uint64_t callHash, int band, LogModeGroup mode) const {
    return KnownBand(band) && mode != LogModeGroup::None &&
           calls_.Contains(SlotKey(callHash, band, mode));
}

NeedStatus LogIndex::StatusWithoutDupe(std::uint16_t entity, int band, LogModeGroup mode,
                                       bool& maybeWorked) const {
    const bool haveBand = KnownBand(band);
    const bool haveMode = mode != LogModeGroup::None;
    maybeWorked = false;
    if (entity != kNoEntityKey) {
        const Entity* e = entity < entities_.size() ? &entities_[entity] : nullptr;
        // An entity key beyond the table, or one never worked, means New.
        if (!e || !e->worked) return NeedStatus::New;
        const std::uint64_t bit = haveBand ? 1ull << band : 0;
        if (haveBand && !(e->bands & bit)) return NeedStatus::NewBand;
        // Without a group the checks stop after NewBand, since every later status needs the group.
        if (!haveMode) return NeedStatus::None;
        const auto g = static_cast<std::size_t>(GroupIndex(mode));
        if (!(e->modes & (1u << g))) return NeedStatus::NewMode;
        // Without a band, a group already worked is as far as the answer goes.
        if (!haveBand) return NeedStatus::None;
        if (!(e->bandsWorked[g] & bit)) return NeedStatus::NewSlot;
        if (!(e->confirmed[g] & bit)) return NeedStatus::Unconfirmed;
    }
    // With no entity, or all its needs met, a dupe is still possible, except when the set is empty
    // or the band or group is unknown.
    maybeWorked = haveBand && haveMode && calls_.Size() > 0;
    return NeedStatus::None;
}

std::size_t LogIndex::MemoryBytes() const {
    // Capacity rather than size counts what the vector holds, including any slack left by resize.
    return sizeof(LogIndex) + entities_.capacity() * sizeof(Entity) + calls_.MemoryBytes();
}
