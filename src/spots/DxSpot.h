// A DX spot as the cluster sent it: a "DX de" line, with the DX call and frequency found in it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct DxSpot {
    // The "DX de" line without line end, trailing blanks removed. A view: the text belongs to
    // whoever made the spot (the SpotList keeps its own copy of every spot it holds).
    std::string_view line;
    // The whole kHz of the frequency, 0 when the line has none that can be true. Nine digits
    // at most (999 GHz): 32 bits hold it, and a spot list of half a million spots is 4 MB
    // smaller than with 64.
    std::int32_t freqKHz = 0;

    // Empty unless the line holds a frequency and a DX call that can be true (see SpotReader):
    // only such a spot is listed.
    std::string_view dxCall() const { return Field(callStart_, callLength_); }
    // As sent ("14025.0"); empty when the line holds no frequency.
    std::string_view freqText() const { return Field(freqStart_, freqLength_); }

    // The spot views `text`, which must outlive it; a temporary string would not.
    static DxSpot FromLine(std::string_view text);
    static DxSpot FromLine(const char* text) { return FromLine(std::string_view(text)); }
    static DxSpot FromLine(std::string&& text) = delete;

private:
    // The fields are places in `line`, so that a copy of the line carries them along. A field
    // beyond the first 255 characters is not kept: no node writes one there.
    std::string_view Field(std::uint8_t start, std::uint8_t length) const {
        return line.substr(std::min<std::size_t>(start, line.size()), length);
    }
    std::uint8_t callStart_ = 0, callLength_ = 0, freqStart_ = 0, freqLength_ = 0;
};

// Accepted spot lines in arrival order; the oldest leave at the front when the list reaches
// its length limit. The list owns the text of its spots: lines are copied into shared blocks
// of 64 KiB, because a string of its own per line costs a heap block (96 bytes for a
// 77-character line) and a 32-byte string besides. A block goes once its last line has left.
// Spots keep their place in memory while they are listed: references and the views of their
// text stay valid until the spot leaves the list.
class SpotList {
public:
    using const_iterator = std::deque<DxSpot>::const_iterator;
    using const_reverse_iterator = std::deque<DxSpot>::const_reverse_iterator;

    SpotList() = default;
    SpotList(std::initializer_list<DxSpot> spots);
    template <class It>
    SpotList(It first, It last) {
        for (; first != last; ++first) push_back(*first);
    }
    SpotList(const SpotList& other);
    SpotList& operator=(const SpotList& other);
    SpotList(SpotList&& other);
    SpotList& operator=(SpotList&& other);

    // Copies the spot and its line to the end of the list.
    void push_back(const DxSpot& spot);
    // Cuts `line` as a spot and appends it (the list keeps a copy of the text).
    void AppendLine(std::string_view line) { push_back(DxSpot::FromLine(line)); }
    void pop_front() { DropFront(1); }
    // The oldest `count` spots (at most all of them) leave the list.
    void DropFront(std::size_t count);
    // The newest `count` spots (at most all of them) leave the list; their room is used again.
    void DropBack(std::size_t count);
    void clear();
    // The length of all the listed lines together.
    std::size_t TextBytes() const { return textBytes_; }
    // How many of the oldest spots must leave for the lines of the others to hold at most
    // `bytes` in all.
    std::size_t OldestBeyond(std::size_t bytes) const;

    std::size_t size() const { return spots_.size(); }
    bool empty() const { return spots_.empty(); }
    const DxSpot& operator[](std::size_t i) const { return spots_[i]; }
    const DxSpot& front() const { return spots_.front(); }
    const DxSpot& back() const { return spots_.back(); }
    const_iterator begin() const { return spots_.begin(); }
    const_iterator end() const { return spots_.end(); }
    const_reverse_iterator rbegin() const { return spots_.rbegin(); }
    const_reverse_iterator rend() const { return spots_.rend(); }

private:
    struct Block {
        std::unique_ptr<char[]> text;
        std::size_t capacity = 0;
        std::size_t used = 0;
        std::size_t lines = 0;  // spots of the list whose text is here
    };
    static constexpr std::size_t kBlockSize = 64 * 1024;
    char* TakeRoom(std::size_t size);

    std::deque<DxSpot> spots_;
    std::size_t textBytes_ = 0;
    // In the order of the spots; every block holds at least one spot's line, except the last
    // one after the list emptied.
    std::deque<Block> blocks_;
    // One emptied block kept for the next one needed, so that a list at its limit does not
    // hand a block back and ask for a new one every few hundred spots.
    std::unique_ptr<char[]> spare_;
};

// Announcement lines in arrival order, limited in the same way.
using AnnouncementList = std::deque<std::string>;
