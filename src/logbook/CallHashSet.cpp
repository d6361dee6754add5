/*
 * Keeps an open-addressed table at most half full, sized to a power of two so hash & mask picks
 * the first slot, with collisions resolved by linear probing. A slot of 0 is free, so a hash of 0
 * is never stored.
 */
#include "CallHashSet.h"

void CallHashSet::Reserve(std::size_t count) {
    std::size_t slots = 16;
    while (slots < count * 2) slots *= 2;  // at most half full
    if (slots > slots_.size()) Grow(slots);
}

void CallHashSet::Grow(std::size_t slots) {
    std::vector<std::uint64_t> old(slots, 0);
    old.swap(slots_);
    count_ = 0;
    for (std::uint64_t hash : old)
        if (hash != 0) Insert(hash);
}

void CallHashSet::Insert(std::uint64_t hash) {
    if (hash == 0) return;
    // Checked before probing so a free slot always remains, which ends every probe loop; with 8
    // entries in 16 slots, (8 + 1) * 2 = 18 > 16, so the ninth insert grows the table to 32.
    if ((count_ + 1) * 2 > slots_.size()) Grow(slots_.empty() ? 16 : slots_.size() * 2);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        if (slots_[i] == hash) return;
        if (slots_[i] == 0) {
            slots_[i] = hash;
            ++count_;
            return;
        }
    }
}

bool CallHashSet::Contains(std::uint64_t hash) const {
    if (slots_.empty() || hash == 0) return false;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        if (slots_[i] == hash) return true;
        if (slots_[i] == 0) return false;
    }
}
