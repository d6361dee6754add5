/*
 * Recognises two kinds of node lines by scanning string_views by hand: announcements
 * ("ANNOUNCE/FULL", or "To <group> de …") and talk messages ("TALK <call>:", or "<call> de <call>
 * [<time>] :" addressed to the user's own callsign). Letters compare case-insensitively through an
 * ASCII-only Upper, and only space and tab count as blanks.
 */
#include "NodeLines.h"

#include "spots/SpotDetails.h"

namespace node_lines {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsCallCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '/' ||
           c == '-' || c == '#';
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i])) return false;
    return true;
}

std::size_t SkipBlanks(std::string_view s, std::size_t p) {
    while (p < s.size() && IsBlank(s[p])) ++p;
    return p;
}

// Where a run of callsign characters from p ends: p when there is none, or when it holds no
// digit (every callsign has one).
std::size_t CallEnd(std::string_view s, std::size_t p) {
    const std::size_t start = p;
    bool digit = false;
    for (; p < s.size() && IsCallCharacter(s[p]); ++p) digit |= s[p] >= '0' && s[p] <= '9';
    // Callers detect "no callsign" by the result equalling the start position.
    return digit ? p : start;
}

// "de" and a blank at p, in either case.
bool DeAt(std::string_view s, std::size_t p) {
    // A blank must follow, so a "de" at the very end of the line never matches.
    return p + 2 < s.size() && Upper(s[p]) == 'D' && Upper(s[p + 1]) == 'E' && IsBlank(s[p + 2]);
}

}  // namespace

bool IsAnnouncement(std::string_view line) {
    const std::string_view rest = line.substr(SkipBlanks(line, 0));
    if (rest.starts_with("ANNOUNCE/FULL")) return true;
    // "ANNOUNCE/FULL" must be upper case, while "To" is accepted in either case but must be
    // followed by a blank.
    if (rest.size() < 3 || Upper(rest[0]) != 'T' || Upper(rest[1]) != 'O' || !IsBlank(rest[2]))
        return false;
    const std::size_t group = SkipBlanks(rest, 2);
    std::size_t end = group;
    while (end < rest.size() && !IsBlank(rest[end]) && rest[end] != ':') ++end;
    // The group name is 1 to 20 characters, ending at a blank or a colon; at least one blank must
    // then come before "de", so "To ALL:de" is rejected.
    if (end == group || end - group > 20) return false;
    const std::size_t de = SkipBlanks(rest, end);
    return de > end && DeAt(rest, de);
}

bool IsTalkTo(std::string_view line, std::string_view ownCallsign) {
    std::size_t p = SkipBlanks(line, 0);
    // Only an upper-case "TALK " matches; a callsign and a colon must follow, and the addressee is
    // not compared.
    if (line.substr(p).starts_with("TALK ")) {
        const std::size_t call = SkipBlanks(line, p + 5);
        const std::size_t end = CallEnd(line, call);
        const std::size_t colon = SkipBlanks(line, end);
        return end > call && colon < line.size() && line[colon] == ':';
    }
    const std::size_t addresseeEnd = CallEnd(line, p);
    // Without the user's own callsign, no addressed line can match.
    if (addresseeEnd == p || ownCallsign.empty()) return false;
    const std::string_view addressee = line.substr(p, addresseeEnd - p);
    p = SkipBlanks(line, addresseeEnd);
    if (p == addresseeEnd || !DeAt(line, p)) return false;
    const std::size_t sender = SkipBlanks(line, p + 3);
    p = CallEnd(line, sender);
    if (p == sender) return false;
    p = SkipBlanks(line, p);
    if (p < line.size() && line[p] == '<') {  // the time of the message: "<1405Z>"
        const std::size_t close = line.find('>', p);
        // The time in angle brackets may span at most 12 characters from '<' to '>'.
        if (close == std::string_view::npos || close - p > 12) return false;
        p = SkipBlanks(line, close + 1);
    }
    if (p >= line.size() || line[p] != ':') return false;
    // Both calls pass through SpotterCallsign before the case-insensitive comparison.
    return EqualsIgnoringCase(SpotterCallsign(addressee), SpotterCallsign(ownCallsign));
}

}  // namespace node_lines
