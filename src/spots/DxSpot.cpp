#include "DxSpot.h"

#include "platform/Text.h"

namespace {
std::string_view Piece(std::string_view line, std::size_t from, std::size_t count) {
    if (from >= line.size()) return {};
    return line.substr(from, count);
}
}  // namespace

DxSpot DxSpot::FromLine(std::string_view line) {
    DxSpot spot;
    std::string_view text = line;
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                             text.back() == '\n'))
        text.remove_suffix(1);
    spot.line.assign(text);
    spot.dxCall.assign(platform::Trim(Piece(text, 25, 14)));
    std::string_view freq = Piece(text, 14, 11);
    if (std::size_t blank = freq.find(' '); blank != std::string_view::npos)
        freq = freq.substr(blank + 1);
    spot.freqText.assign(platform::Trim(freq));
    spot.freqKHz = platform::IntegerValue(Piece(text, 15, 8));
    return spot;
}
