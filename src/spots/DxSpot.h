// A DX spot as the cluster sent it, with the fields cut from their fixed positions.
#pragma once

#include <string>
#include <string_view>
#include <deque>
#include <vector>

struct DxSpot {
    std::string line;      // the "DX de" line without line end, trailing blanks removed
    std::string dxCall;    // characters 25-38, trimmed
    std::string freqText;  // characters 14-24, after its first blank if any, trimmed
    long long freqKHz = 0; // the integer value of characters 15-22

    static DxSpot FromLine(std::string_view line);
};

// Accepted spot lines in arrival order (a deque: it grows without moving what it holds).
using SpotList = std::deque<DxSpot>;
// Announcement lines in arrival order.
using AnnouncementList = std::vector<std::string>;

// The Spots page's table as the Cluster page feeds it.
class SpotTableSink {
public:
    virtual ~SpotTableSink() = default;
    // Gives every spot of the list that has no row yet a row.
    virtual void AppendSpotRows(const SpotList& spots) = 0;
    // Rewrites all data rows from the list in arrival order.
    virtual void RefillInArrivalOrder(const SpotList& spots) = 0;
};
