// The entries of the DXCC records ("DL", "=R1FJL" ...) in a hash table, each pointing at the
// first record that lists it: one probe answers what a scan of every record would.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class PrefixIndex {
public:
    // Remembers the entry for the record unless an earlier record already listed it.
    void Add(std::string_view entry, int record);
    // Makes the table ready for Find after the last Add.
    void Finish();
    void Clear();

    // The first record listing the entry, or -1.
    int Find(std::string_view entry) const;
    std::size_t Size() const { return count_; }

private:
    struct Slot {
        std::uint32_t offset = 0;  // of the entry's text in pool_
        std::uint32_t length = 0;
        std::int32_t record = -1;  // -1: the slot is free
    };
    static std::uint64_t Hash(std::string_view text);
    Slot* Place(std::string_view entry, std::uint64_t hash);
    void Grow();

    // Offsets into one text keep the table valid when the database is copied or moved.
    std::string pool_;
    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};
