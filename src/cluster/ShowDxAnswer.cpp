/*
 * Turns one line of a node's spot listing into a "DX de" spot line. The line must end in '>' and
 * start with a digit after trailing blanks and line ends are trimmed. It must then hold four
 * words: a frequency, a DX callsign, a date and a time, each of which must pass its shape test.
 * The spotter sits between the last '<' and the final '>', and whatever lies between the time and
 * the '<' becomes the comment. The output is laid out in fixed columns by PadTo.
 */
#include "ShowDxAnswer.h"

#include <cctype>

namespace show_dx {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

void SkipBlanks(std::string_view& s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
}

// The next run of non-blank characters; empty when none.
std::string_view Word(std::string_view& s) {
    SkipBlanks(s);
    std::size_t n = 0;
    while (n < s.size() && !IsBlank(s[n])) ++n;
    std::string_view word = s.substr(0, n);
    s.remove_prefix(n);
    return word;
}

bool IsFrequency(std::string_view w) {
    std::size_t dot = w.find('.');
    // Only the first dot may stand among the digits, because any second dot fails the digit test.
    // "14025.0" and "14025" pass; ".5", "14025." and "1.2.3" fail.
    if (w.empty() || w.size() > 12 || dot == 0) return false;
    for (std::size_t i = 0; i < w.size(); ++i)
        if (i != dot && !IsDigit(w[i])) return false;
    return dot == std::string_view::npos || dot + 1 < w.size();
}

// 13-Dec-2026 (a one-digit day too).
bool IsDate(std::string_view w) {
    std::size_t dash = w.find('-');
    if (dash != 1 && dash != 2) return false;
    // For "13-Dec-2026" the dash is at 2, the length must be 11 and index 6 must be '-'. A
    // one-digit day moves everything one place left.
    if (w.size() != dash + 9 || w[dash + 4] != '-') return false;
    for (std::size_t i = 0; i < dash; ++i)
        if (!IsDigit(w[i])) return false;
    for (std::size_t i = dash + 1; i < dash + 4; ++i)
        if (!std::isalpha(static_cast<unsigned char>(w[i]))) return false;
    for (std::size_t i = dash + 5; i < w.size(); ++i)
        if (!IsDigit(w[i])) return false;
    return true;
}

bool IsTime(std::string_view w) {
    return w.size() == 5 && IsDigit(w[0]) && IsDigit(w[1]) && IsDigit(w[2]) && IsDigit(w[3]) &&
           w[4] == 'Z';
}

bool IsCallsign(std::string_view w) {
    if (w.empty() || w.size() > 20) return false;
    for (char c : w)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '/' && c != '-' && c != '#')
            return false;
    return true;
}

void PadTo(std::string& out, std::size_t column) {
    // At least one space is always added, so a field that runs past its column stays apart from
    // the next one.
    out.append(out.size() < column ? column - out.size() : 1, ' ');
}

}  // namespace

std::optional<std::string> ToSpotLine(std::string_view line) {
    while (!line.empty() && (IsBlank(line.back()) || line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    // Cheap tests first: most lines are nothing of the kind.
    if (line.empty() || line.back() != '>') return std::nullopt;
    std::string_view rest = line;
    SkipBlanks(rest);
    if (rest.empty() || !IsDigit(rest.front())) return std::nullopt;

    const std::string_view freq = Word(rest);
    const std::string_view call = Word(rest);
    const std::string_view date = Word(rest);
    const std::string_view time = Word(rest);
    if (!IsFrequency(freq) || !IsCallsign(call) || !IsDate(date) || !IsTime(time))
        return std::nullopt;
    const std::size_t open = rest.rfind('<');
    if (open == std::string_view::npos) return std::nullopt;
    // Takes the text after '<' and leaves out the final '>', which the earlier check made sure is
    // the last character.
    const std::string_view spotter = rest.substr(open + 1, rest.size() - open - 2);
    if (!IsCallsign(spotter)) return std::nullopt;
    std::string_view comment = rest.substr(0, open);
    SkipBlanks(comment);
    while (!comment.empty() && IsBlank(comment.back())) comment.remove_suffix(1);

    std::string out = "DX de ";
    out.append(spotter).append(":");
    // Right-aligns the frequency so it ends just before index 24. With "DX de G4ABC:" (12
    // characters) and "14025.0" (7), the line is padded to 17 and the frequency fills 17 to 23.
    PadTo(out, 24 - freq.size());
    out.append(freq);
    PadTo(out, 26);
    out.append(call);
    PadTo(out, 39);
    // Cut to 30 characters so the comment fits between column 39 and the time at 70.
    out.append(comment.substr(0, 30));
    PadTo(out, 70);
    out.append(time);
    return out;
}

}  // namespace show_dx
