// The spots listed last, found again by DX call and spotter: how the merged spot list knows
// that a spot a second node brings is one it has already. It remembers the newest kCapacity
// spots and forgets the oldest as new ones come, so it costs the same few megabytes however
// long the list grows, and never stops to grow itself (which at half a million spots would
// hold the window up).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

class RepeatIndex {
public:
    // Many minutes of the busiest skimmer feed, and more than two floods drift apart.
    static constexpr std::uint32_t kCapacity = 1u << 17;

    // Remembers spot `number` (as the list counts its spots) under `key`, arrived at `seconds`.
    void Add(std::uint32_t key, std::uint32_t number, std::uint32_t seconds);
    // Calls found(number, seconds) for each remembered spot of `key` until it answers true;
    // true when one did.
    template <typename Found>
    bool Find(std::uint32_t key, Found found) const {
        if (slots_.empty()) return false;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = key & mask; slots_[i] != 0; i = (i + 1) & mask) {
            const Entry& e = ring_[slots_[i] - 1];
            if (e.key == key && found(e.number, e.seconds)) return true;
        }
        return false;
    }
    void Clear();
    std::size_t Size() const;

    // The key of a spot: its DX call and spotter, letter case ignored.
    static std::uint32_t Key(std::string_view dxCall, std::string_view spotter);

private:
    struct Entry {
        std::uint32_t key;
        std::uint32_t number;
        std::uint32_t seconds;
    };
    void Remove(std::uint32_t position);

    std::vector<Entry> ring_;           // the newest spots, oldest overwritten first
    std::vector<std::uint32_t> slots_;  // open hash table: ring position + 1, 0 free
    std::uint64_t added_ = 0;
};
