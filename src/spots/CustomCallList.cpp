#include "CustomCallList.h"

namespace {
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
}  // namespace

CustomCallList CustomCallList::Parse(std::string_view content) {
    CustomCallList list;
    if (content.find(',') == std::string_view::npos) {
        if (!content.empty()) list.entries_.emplace_back(content);
        return list;
    }
    std::string_view rest = content;
    while (!rest.empty()) {
        std::size_t comma = rest.find(',');
        if (comma == std::string_view::npos) {
            list.entries_.emplace_back(rest);
            break;
        }
        list.entries_.emplace_back(rest.substr(0, comma));
        rest.remove_prefix(comma + 1);
        while (!rest.empty() && IsBlank(rest.back())) rest.remove_suffix(1);
    }
    return list;
}

std::vector<std::string> CustomCallList::Matches(std::string_view line) const {
    std::vector<std::string> found;
    for (const std::string& entry : entries_)
        if (line.find(entry) != std::string_view::npos) found.push_back(entry);
    return found;
}
