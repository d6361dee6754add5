/*
 * Cuts a comma-separated callsign text into upper-case entries and finds which of them occur in a
 * line. Parse trims each entry, and Matches upper-cases the line the same ASCII-only way, so
 * letter case never decides a match.
 */
#include "CustomCallList.h"

namespace {
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Callsigns are letters and digits: ASCII upper case, whatever the locale. No callsign holds
// a blank, so the blanks people type around the commas ("VP8ABC, 3Y0X") go.
std::string Entry(std::string_view text) {
    std::string out(TrimBlanks(text));
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}
}  // namespace

CustomCallList CustomCallList::Parse(std::string_view content) {
    CustomCallList list;
    // Without a comma the whole text is one entry, or none when it holds only blanks, so a blank
    // text gives an empty list.
    if (content.find(',') == std::string_view::npos) {
        if (!TrimBlanks(content).empty()) list.entries_.push_back(Entry(content));
        return list;
    }
    std::string_view rest = content;
    while (!rest.empty()) {
        std::size_t comma = rest.find(',');
        if (comma == std::string_view::npos) {
            list.entries_.push_back(Entry(rest));
            break;
        }
        list.entries_.push_back(Entry(rest.substr(0, comma)));
        rest.remove_prefix(comma + 1);
        while (!rest.empty() && IsBlank(rest.back())) rest.remove_suffix(1);
    }
    return list;
}

std::vector<std::string> CustomCallList::Matches(std::string_view line) const {
    std::vector<std::string> found;
    std::string upper(line);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const std::string& entry : entries_)
        if (upper.find(entry) != std::string::npos) found.push_back(entry);
    return found;
}
