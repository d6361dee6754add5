#include "Prompts.h"

namespace prompts {

namespace {
bool Contains(std::string_view s, std::string_view what) {
    return s.find(what) != std::string_view::npos;
}
}  // namespace

bool IsLoginPrompt(std::string_view line) {
    if (Contains(line, "ast login")) return false;
    for (std::string_view p : {"login:", "Your callsign:", "our call:", "Callsign :", "Callsign:"})
        if (Contains(line, p)) return true;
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
    if (!Contains(line, "assword:") && !Contains(line, "assword :")) return PasswordPrompt::None;
    if (Contains(line, "defined your Password:")) return PasswordPrompt::AlreadyDefined;
    return PasswordPrompt::Asked;
}

}  // namespace prompts
