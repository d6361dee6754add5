// The ClusterViewer lexer: colours each line of cluster output by its kind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace termview {

// How far past a line's end the lexer may look ("To" and "ALL" may stand on two lines); text
// appended within this distance of the end of the styled text can change earlier styles, so
// restyling backs up at least as far, and then to the start of that line: within its own line
// the lexer reads up to the line's end (the colon of a talk line).
inline constexpr std::size_t kLookAhead = 5;

// Styles the document range [start, start + length) in one forward pass and writes one
// style per character into `styles`. `text` holds the document from `start` on, up to the
// document's end or at least kLookAhead characters past the range; characters beyond it read
// as spaces. `start` must be a line start; `initialStyle` is the style of the character
// before it. Pure: it reads nothing else and allocates nothing.
void ColouriseClusterDoc(std::string_view text, std::size_t length, int initialStyle,
                         std::uint8_t* styles);

}  // namespace termview
