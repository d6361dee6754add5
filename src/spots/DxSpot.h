// A DX spot as the cluster sent it, with the fields cut from their fixed positions.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

struct DxSpot {
    std::string line;       // the "DX de" line without line end, trailing blanks removed
    // The integer value of characters 15-22 (eight characters: 32 bits hold it, and a
    // spot list of half a million spots is 4 MB smaller than with 64).
    std::int32_t freqKHz = 0;

    // Characters 25-38, trimmed.
    std::string_view dxCall() const { return Field(callStart_, callLength_); }
    // Characters 14-24, after its first blank if any, trimmed.
    std::string_view freqText() const { return Field(freqStart_, freqLength_); }

    static DxSpot FromLine(std::string_view line);

private:
    // The fields are places in `line`: a million spots then cost one copy of their text.
    std::string_view Field(std::uint8_t start, std::uint8_t length) const {
        return std::string_view(line).substr(start, length);
    }
    std::uint8_t callStart_ = 0, callLength_ = 0, freqStart_ = 0, freqLength_ = 0;
};

// Accepted spot lines in arrival order. A deque: the oldest leave at the front when the list
// reaches its length limit.
using SpotList = std::deque<DxSpot>;
// Announcement lines in arrival order, limited in the same way.
using AnnouncementList = std::deque<std::string>;

// The Spots page's table as the Cluster page feeds it.
class SpotTableSink {
public:
    virtual ~SpotTableSink() = default;
    // Gives every spot of the list that has no row yet a row.
    virtual void AppendSpotRows(const SpotList& spots) = 0;
    // The oldest `count` spots have left the list: their rows go too.
    virtual void DropOldestRows(std::size_t count) = 0;
    // Rewrites all data rows from the list in arrival order.
    virtual void RefillInArrivalOrder(const SpotList& spots) = 0;
};
