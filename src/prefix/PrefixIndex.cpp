/*
 * An open-addressing hash table of entry texts. Add grows the slot array so it is at most half
 * full. Place then probes linearly from the hash to a free or matching slot, and the entry's
 * characters are appended to the one pool string that slots address by offset and length. Find
 * walks the same probe sequence and gives up at the first free slot, which is why slots are never
 * freed one by one and Clear empties everything together.
 */
#include "PrefixIndex.h"

std::uint64_t PrefixIndex::Hash(std::string_view text) {
    // FNV-1a: entries are a few bytes long, so a simple byte loop is as fast as any.
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // The final fold brings high bits into the low ones, because a slot index keeps only the low
    // bits under the mask.
    return h ^ (h >> 29);
}

PrefixIndex::Slot* PrefixIndex::Place(std::string_view entry, std::uint64_t hash) {
    // The slot count is always a power of two (64, then doubled each time), so the mask gives a
    // valid index. The loop ends because the table is never full.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.record < 0) return &slot;
        if (slot.length == entry.size() &&
            std::string_view(pool_).substr(slot.offset, slot.length) == entry)
            return &slot;
    }
}

void PrefixIndex::Grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    // Old slots are placed again by hashing their pool text; the pool itself is untouched, so
    // their offsets stay valid.
    slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    for (const Slot& slot : old) {
        if (slot.record < 0) continue;
        const std::string_view text = std::string_view(pool_).substr(slot.offset, slot.length);
        *Place(text, Hash(text)) = slot;
    }
}

void PrefixIndex::Add(std::string_view entry, int record) {
    // At most half full, so that a miss ends after a probe or two.
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    Slot* slot = Place(entry, Hash(entry));
    // For a duplicate, no text is pooled and the count stays the same.
    if (slot->record >= 0) return;  // the earlier record keeps it
    slot->offset = static_cast<std::uint32_t>(pool_.size());
    slot->length = static_cast<std::uint32_t>(entry.size());
    slot->record = record;
    pool_.append(entry);
    ++count_;
}

void PrefixIndex::Finish() { pool_.shrink_to_fit(); }

void PrefixIndex::Clear() {
    pool_.clear();
    slots_.clear();
    count_ = 0;
}

int PrefixIndex::Find(std::string_view entry) const {
    // Before any Add there are no slots, and the mask would be meaningless.
    if (slots_.empty()) return -1;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Hash(entry) & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.record < 0) return -1;
        if (slot.length == entry.size() &&
            std::string_view(pool_).substr(slot.offset, slot.length) == entry)
            return slot.record;
    }
}
