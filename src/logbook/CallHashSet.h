// A set of 64-bit call hashes (never 0) in one open-addressed table: a lookup is one probe
// most of the time, and the set costs 16 bytes or less per entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CallHashSet {
public:
    // Room for `count` entries without growing.
    void Reserve(std::size_t count);
    void Insert(std::uint64_t hash);
    bool Contains(std::uint64_t hash) const;
    std::size_t Size() const { return count_; }
    std::size_t MemoryBytes() const { return slots_.capacity() * sizeof(std::uint64_t); }

private:
    void Grow(std::size_t slots);

    std::vector<std::uint64_t> slots_;  // 0: free
    std::size_t count_ = 0;
};
