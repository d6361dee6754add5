// Where the band map keeps each DX call's spot: an open hash table of slot numbers by call.
// Each entry holds its call's hash, so that a lookup reads the call itself only on a likely
// match and a growth never reads calls at all; on a busy band the map looks a call up for
// every spot of the flood.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

class CallIndex {
public:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    static std::uint32_t HashOf(std::string_view call);

    // The slot of the call with this hash for which `holdsCall(slot)` holds, or kNone.
    template <class HoldsCall>
    std::uint32_t Find(std::uint32_t hash, HoldsCall holdsCall) const {
        const std::size_t at = Position(hash, holdsCall);
        return at == kNowhere ? kNone : entries_[at].slot - 1;
    }
    // A call not in the index yet.
    void Insert(std::uint32_t hash, std::uint32_t slot);
    template <class HoldsCall>
    void Erase(std::uint32_t hash, HoldsCall holdsCall) {
        const std::size_t at = Position(hash, holdsCall);
        if (at == kNowhere) return;
        entries_[at].slot = kGone;
        --live_;
    }
    void Clear();
    std::size_t Size() const { return live_; }

private:
    struct Entry {
        std::uint32_t hash = 0;
        std::uint32_t slot = 0;  // slot + 1; 0: free
    };
    static constexpr std::uint32_t kGone = UINT32_MAX;  // a call that left: look further
    static constexpr std::size_t kNowhere = SIZE_MAX;

    template <class HoldsCall>
    std::size_t Position(std::uint32_t hash, HoldsCall holdsCall) const {
        if (entries_.empty()) return kNowhere;
        const std::size_t mask = entries_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Entry& e = entries_[i];
            if (e.slot == 0) return kNowhere;
            if (e.slot != kGone && e.hash == hash && holdsCall(e.slot - 1)) return i;
        }
    }
    void Rebuild(std::size_t size);

    std::vector<Entry> entries_;
    std::size_t live_ = 0;
    std::size_t used_ = 0;  // entries not free, those of calls that left included
};
