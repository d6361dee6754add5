#include "DxSpot.h"

#include <cstring>
#include <utility>

#include "SpotReader.h"

DxSpot DxSpot::FromLine(std::string_view text) {
    DxSpot spot;
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                             text.back() == '\n'))
        text.remove_suffix(1);
    spot.line = text;
    spot_reader::SpotFields fields;
    std::size_t callEnd = 0;
    spot_reader::ReadDxDeHead(text, fields, callEnd);
    auto place = [&](std::string_view field, std::uint8_t& start, std::uint8_t& length) {
        if (field.empty()) return false;
        const std::size_t at = static_cast<std::size_t>(field.data() - text.data());
        if (at > 255 || field.size() > 255) return false;
        start = static_cast<std::uint8_t>(at);
        length = static_cast<std::uint8_t>(field.size());
        return true;
    };
    if (place(fields.freqText, spot.freqStart_, spot.freqLength_)) {
        spot.freqKHz = fields.kHz;
        place(fields.dxCall, spot.callStart_, spot.callLength_);
    }
    return spot;
}

SpotList::SpotList(std::initializer_list<DxSpot> spots) {
    for (const DxSpot& spot : spots) push_back(spot);
}

SpotList::SpotList(const SpotList& other) {
    for (const DxSpot& spot : other) push_back(spot);
}

SpotList& SpotList::operator=(const SpotList& other) {
    if (this != &other) {
        SpotList copy(other);
        *this = std::move(copy);
    }
    return *this;
}

SpotList::SpotList(SpotList&& other)
    : spots_(std::move(other.spots_)),
      textBytes_(std::exchange(other.textBytes_, 0)),
      blocks_(std::move(other.blocks_)),
      spare_(std::move(other.spare_)) {
    other.spots_.clear();
    other.blocks_.clear();
}

SpotList& SpotList::operator=(SpotList&& other) {
    if (this != &other) {
        spots_ = std::move(other.spots_);
        textBytes_ = std::exchange(other.textBytes_, 0);
        blocks_ = std::move(other.blocks_);
        spare_ = std::move(other.spare_);
        other.spots_.clear();
        other.blocks_.clear();
    }
    return *this;
}

char* SpotList::TakeRoom(std::size_t size) {
    // An emptied list's block is reused when the line fits, otherwise it goes: every block
    // behind the first must hold a line.
    if (!blocks_.empty() && blocks_.back().lines == 0 && blocks_.back().capacity < size)
        blocks_.pop_back();
    if (blocks_.empty() || blocks_.back().capacity - blocks_.back().used < size) {
        Block block;
        // A line longer than a block (no cluster sends one, but a log may hold anything)
        // gets a block of its own size.
        if (size <= kBlockSize && spare_) {
            block.text = std::move(spare_);
            block.capacity = kBlockSize;
        } else {
            block.capacity = std::max(size, kBlockSize);
            block.text = std::make_unique_for_overwrite<char[]>(block.capacity);
        }
        blocks_.push_back(std::move(block));
    }
    Block& block = blocks_.back();
    char* at = block.text.get() + block.used;
    block.used += size;
    ++block.lines;
    return at;
}

void SpotList::push_back(const DxSpot& spot) {
    const std::string_view text = spot.line;
    // Copied before the spot is stored: `spot` may be one of this list's own.
    DxSpot stored = spot;
    char* at = TakeRoom(text.size());
    if (!text.empty()) std::memcpy(at, text.data(), text.size());
    stored.line = std::string_view(at, text.size());
    spots_.push_back(stored);
    textBytes_ += text.size();
}

std::size_t SpotList::OldestBeyond(std::size_t bytes) const {
    std::size_t count = 0;
    for (std::size_t rest = textBytes_; rest > bytes && count < spots_.size(); ++count)
        rest -= spots_[count].line.size();
    return count;
}

void SpotList::DropFront(std::size_t count) {
    count = std::min(count, spots_.size());
    for (std::size_t i = 0; i < count; ++i) textBytes_ -= spots_[i].line.size();
    spots_.erase(spots_.begin(), spots_.begin() + static_cast<std::ptrdiff_t>(count));
    while (count > 0) {
        Block& block = blocks_.front();
        const std::size_t here = std::min(count, block.lines);
        block.lines -= here;
        count -= here;
        if (block.lines > 0) break;
        if (blocks_.size() == 1) {
            block.used = 0;  // the list is empty: the block starts over
            break;
        }
        if (block.capacity == kBlockSize) spare_ = std::move(block.text);
        blocks_.pop_front();
    }
}

// A spot's text is the last thing written to the last block (only an empty list has an empty
// last block), so the newest spots give their room back from its end.
void SpotList::DropBack(std::size_t count) {
    count = std::min(count, spots_.size());
    for (; count > 0; --count) {
        Block& block = blocks_.back();
        block.used -= spots_.back().line.size();
        textBytes_ -= spots_.back().line.size();
        --block.lines;
        spots_.pop_back();
        if (block.lines > 0) continue;
        if (blocks_.size() == 1) {
            block.used = 0;
        } else {
            if (block.capacity == kBlockSize) spare_ = std::move(block.text);
            blocks_.pop_back();
        }
    }
}

void SpotList::clear() {
    spots_.clear();
    textBytes_ = 0;
    if (!blocks_.empty() && blocks_.front().capacity == kBlockSize)
        spare_ = std::move(blocks_.front().text);
    blocks_.clear();
}
