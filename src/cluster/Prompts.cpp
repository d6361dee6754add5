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

}  // namespace prompts
