#include "CallIndex.h"

namespace {
constexpr std::size_t kFirstSize = 1024;
}  // namespace

std::uint32_t CallIndex::HashOf(std::string_view call) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : call) {
        h ^= c;
        h *= 16777619u;
    }
    // The low bits choose the place: fold the high ones in.
    return h ^ (h >> 16);
}

void CallIndex::Insert(std::uint32_t hash, std::uint32_t slot) {
    // At most three quarters in use; calls that left are swept out on the way.
    if ((used_ + 1) * 4 > entries_.size() * 3)
        Rebuild(entries_.empty()                    ? kFirstSize
                : (live_ + 1) * 2 > entries_.size() ? entries_.size() * 2
                                                    : entries_.size());
    const std::size_t mask = entries_.size() - 1;
    std::size_t i = hash & mask;
    while (entries_[i].slot != 0 && entries_[i].slot != kGone) i = (i + 1) & mask;
    if (entries_[i].slot == 0) ++used_;
    entries_[i] = {hash, slot + 1};
    ++live_;
}

void CallIndex::Clear() {
    entries_.clear();
    live_ = used_ = 0;
}

void CallIndex::Rebuild(std::size_t size) {
    std::vector<Entry> old;
    old.swap(entries_);
    entries_.assign(size, Entry{});
    const std::size_t mask = size - 1;
    used_ = live_ = 0;
    for (const Entry& e : old) {
        if (e.slot == 0 || e.slot == kGone) continue;
        std::size_t i = e.hash & mask;
        while (entries_[i].slot != 0) i = (i + 1) & mask;
        entries_[i] = e;
        ++used_;
        ++live_;
    }
}
