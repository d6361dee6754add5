#include "RepeatIndex.h"

#include <algorithm>

std::uint32_t RepeatIndex::Key(std::string_view dxCall, std::string_view spotter) {
    std::uint32_t h = 2166136261u;
    auto add = [&h](std::string_view text) {
        for (unsigned char c : text) {
            h ^= c >= 'a' && c <= 'z' ? c - 32u : c;
            h *= 16777619u;
        }
    };
    add(dxCall);
    h ^= 0xFFu;  // "AB"+"C" and "A"+"BC" differ
    h *= 16777619u;
    add(spotter);
    return h ^ (h >> 15);
}

void RepeatIndex::Add(std::uint32_t key, std::uint32_t number, std::uint32_t seconds) {
    if (ring_.empty()) {
        // Made on first use: a feed that never lists a spot costs nothing.
        ring_.resize(kCapacity);
        slots_.assign(2 * std::size_t{kCapacity}, 0);
    }
    const auto position = static_cast<std::uint32_t>(added_ % kCapacity);
    if (added_ >= kCapacity) Remove(position);
    ring_[position] = Entry{key, number, seconds};
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = key & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = position + 1;
    ++added_;
}

// Takes the ring position out of the table, moving later entries of its run back so that
// every entry stays reachable from its home slot (no tombstones to pile up).
void RepeatIndex::Remove(std::uint32_t position) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = ring_[position].key & mask;
    while (slots_[i] != position + 1) {
        if (slots_[i] == 0) return;
        i = (i + 1) & mask;
    }
    slots_[i] = 0;
    for (std::size_t j = (i + 1) & mask; slots_[j] != 0; j = (j + 1) & mask) {
        const std::size_t home = ring_[slots_[j] - 1].key & mask;
        // The entry at j may move to the hole at i unless its home lies cyclically in (i, j].
        const bool stays = i <= j ? (home > i && home <= j) : (home > i || home <= j);
        if (stays) continue;
        slots_[i] = slots_[j];
        slots_[j] = 0;
        i = j;
    }
}

void RepeatIndex::Clear() {
    std::fill(slots_.begin(), slots_.end(), 0);
    added_ = 0;
}

std::size_t RepeatIndex::Size() const {
    return static_cast<std::size_t>(std::min<std::uint64_t>(added_, kCapacity));
}
