#include "DxSpot.h"

#include "platform/Text.h"

namespace {

std::string_view Piece(std::string_view line, std::size_t from, std::size_t count) {
    if (from >= line.size()) return {};
    return line.substr(from, count);
}

}  // namespace

DxSpot DxSpot::FromLine(std::string_view text) {
    DxSpot spot;
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                             text.back() == '\n'))
        text.remove_suffix(1);
    spot.line.assign(text);
    const std::string_view line(spot.line);
    auto place = [&](std::string_view field, std::uint8_t& start, std::uint8_t& length) {
        if (field.empty()) return;
        start = static_cast<std::uint8_t>(field.data() - line.data());
        length = static_cast<std::uint8_t>(field.size());
    };
    place(platform::Trim(Piece(line, 25, 14)), spot.callStart_, spot.callLength_);
    std::string_view freq = Piece(line, 14, 11);
    if (std::size_t blank = freq.find(' '); blank != std::string_view::npos)
        freq = freq.substr(blank + 1);
    place(platform::Trim(freq), spot.freqStart_, spot.freqLength_);
    spot.freqKHz = static_cast<std::int32_t>(platform::IntegerValue(Piece(line, 15, 8)));
    return spot;
}
