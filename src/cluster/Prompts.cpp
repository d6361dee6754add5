#include "Prompts.h"

namespace prompts {

namespace {
bool Contains(std::string_view s, std::string_view what) {
    return s.find(what) != std::string_view::npos;
}
bool EndsWith(std::string_view s, std::string_view what) {
    return s.size() >= what.size() && s.substr(s.size() - what.size()) == what;
}
std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || (s.back() >= '\t' && s.back() <= '\r')))
        s.remove_suffix(1);
    return s;
}
}  // namespace

bool FromAnotherUser(std::string_view line) {
    // Nodes put "<call> de <call>" in front of whatever a user sends to others.
    return Contains(line, "To ALL ") || Contains(line, "ALL de ") || Contains(line, "DX de ") ||
           Contains(line, " de ");
}

bool IsLoginPrompt(std::string_view line) {
    if (Contains(line, "ast login") || FromAnotherUser(line)) return false;
    // A prompt asks at the end of what the node sent; the word inside a sentence asks nothing.
    const std::string_view t = TrimRight(line);
    for (std::string_view p : {"login:", "Your callsign:", "our call:", "Callsign :", "Callsign:"})
        if (EndsWith(t, p)) return true;
    return false;
}

std::string InsertCallsign(std::string line, std::string_view callsign) {
    for (std::string_view p : {"login:", "allsign:", "call:", "allsign :"}) {
        std::size_t at = line.find(p);
        if (at != std::string::npos) line.insert(at + p.size(), callsign);
    }
    return line;
}

PasswordPrompt ClassifyPasswordPrompt(std::string_view line) {
    if (Contains(line, "defined your Password:")) return PasswordPrompt::AlreadyDefined;
    if (FromAnotherUser(line)) return PasswordPrompt::None;
    const std::string_view t = TrimRight(line);
    if (EndsWith(t, "assword:") || EndsWith(t, "assword :")) return PasswordPrompt::Asked;
    return PasswordPrompt::None;
}

bool IsNodePrompt(std::string_view line) {
    const std::string_view t = TrimRight(line);
    return EndsWith(t, ">") && Contains(t, " de ") && !Contains(t, "DX de ") &&
           !Contains(t, "To ALL ");
}

std::optional<std::string> ReconnectedElsewhere(std::string_view receivedText) {
    // Lines end at CR or LF, or at BELs, which some nodes send in their place.
    std::string_view line = receivedText;
    while (!line.empty() && (line.back() == '\a' || line.back() == ' ' ||
                             (line.back() >= '\t' && line.back() <= '\r')))
        line.remove_suffix(1);
    const std::size_t end = line.find_last_of("\r\n\a");
    if (end != std::string_view::npos) line.remove_prefix(end + 1);
    // The node's words begin the line, or follow its command prompt, which waits without
    // a line end; after anything else they are someone's text.
    constexpr std::string_view kOpening = "Reconnected as ";
    const std::size_t at = line.find(kOpening);
    if (at == std::string_view::npos || !Contains(line, "this instance is disconnected"))
        return std::nullopt;
    const std::string_view before = TrimRight(line.substr(0, at));
    if (before.find_first_not_of(' ') != std::string_view::npos &&
        (!IsNodePrompt(before) || Contains(before, ": ")))
        return std::nullopt;
    line.remove_prefix(at + kOpening.size());
    const std::size_t callEnd = line.find_first_of(" ,");
    return std::string(line.substr(0, callEnd));
}

}  // namespace prompts
