/*
 * Reads a spot's fields from a cluster line by their shapes, in three layouts, and writes a "DX
 * de" line back from such fields. ReadDxDeHead walks forward through spotter, frequency and DX
 * call and reports where the call ends; ReadDxDeTail then reads the rest, searching for the time
 * from the end. The CC11 reader splits on carets, and the listing-row reader takes four leading
 * words plus a spotter from the end. Each reader first resets the fields, and each field it sets
 * is a view into the given line, so that line must outlive them.
 */
#include "SpotReader.h"

#include <array>

namespace spot_reader {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// Only space and tab separate words; any other character, a carriage return too, belongs to a
// word.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::size_t SkipBlanks(std::string_view s, std::size_t p) {
    while (p < s.size() && IsBlank(s[p])) ++p;
    return p;
}

std::size_t WordEnd(std::string_view s, std::size_t p) {
    while (p < s.size() && !IsBlank(s[p])) ++p;
    return p;
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// "HHMMZ" of a real time of day; -1 for anything else.
int MinuteOf(std::string_view word) {
    if (word.size() != 5 || word[4] != 'Z') return -1;
    for (int i = 0; i < 4; ++i)
        if (!IsDigit(word[i])) return -1;
    const int hours = (word[0] - '0') * 10 + (word[1] - '0');
    const int minutes = (word[2] - '0') * 10 + (word[3] - '0');
    // Example: "1353Z" gives 13 * 60 + 53 = 833, while "2460Z" gives -1.
    return hours <= 23 && minutes <= 59 ? hours * 60 + minutes : -1;
}

// Four digits and a Z, whether or not they make a time of day ("9999Z").
bool IsTimeShaped(std::string_view word) {
    return word.size() == 5 && word[4] == 'Z' && IsDigit(word[0]) && IsDigit(word[1]) &&
           IsDigit(word[2]) && IsDigit(word[3]);
}

// 13-Dec-2026, a one-digit day too.
bool IsDate(std::string_view w) {
    const std::size_t dash = w.find('-');
    // The first dash stands after one or two day digits, and the word is dash + 9 long:
    // "13-Dec-2026" has its dash at 2 and is 11 long.
    if (dash != 1 && dash != 2) return false;
    if (w.size() != dash + 9 || w[dash + 4] != '-') return false;
    for (std::size_t i = 0; i < dash; ++i)
        if (!IsDigit(w[i])) return false;
    for (std::size_t i = dash + 1; i < dash + 4; ++i)
        if (!IsLetter(w[i])) return false;
    for (std::size_t i = dash + 5; i < w.size(); ++i)
        if (!IsDigit(w[i])) return false;
    return true;
}

// Digits and dots with at least one digit, even "1.2.3"; ReadFrequency judges the value later.
bool IsNumberShaped(std::string_view w) {
    bool digit = false;
    for (char c : w) {
        if (IsDigit(c))
            digit = true;
        else if (c != '.')
            return false;
    }
    return digit;
}

}  // namespace

// The time is the last word shaped like one; what a node writes after it (a locator, a state,
// a zone) is no comment.
void ReadDxDeTail(std::string_view tail, SpotFields& fields) {
    // Words are taken from the end backwards, so the rightmost time-shaped word ends the comment:
    // "CQ up 5 1353Z JO01" gives time 1353Z and comment "CQ up 5". "9999Z" still ends the comment
    // but leaves time empty.
    std::size_t end = tail.size();
    while (end > 0) {
        while (end > 0 && IsBlank(tail[end - 1])) --end;
        std::size_t start = end;
        while (start > 0 && !IsBlank(tail[start - 1])) --start;
        if (start == end) break;
        const std::string_view word = tail.substr(start, end - start);
        if (IsTimeShaped(word)) {
            fields.minuteOfDay = MinuteOf(word);
            if (fields.minuteOfDay >= 0) fields.time = word;
            fields.comment = TrimBlanks(tail.substr(0, start));
            return;
        }
        end = start;
    }
    fields.comment = TrimBlanks(tail);
}

bool ReadFrequency(std::string_view text, std::int32_t& kHz) {
    std::size_t p = 0;
    std::int32_t value = 0;
    while (p < text.size() && IsDigit(text[p])) {
        // A tenth digit fails, keeping value at most 999999999 and so within int32.
        if (p == 9) return false;
        value = value * 10 + (text[p] - '0');
        ++p;
    }
    if (p == 0) return false;
    if (p < text.size()) {
        if (text[p] != '.') return false;
        // One to three decimals are checked but dropped, so "14025.9" gives 14025, while "14025."
        // and "0.5" fail.
        const std::size_t decimals = text.size() - p - 1;
        if (decimals < 1 || decimals > 3) return false;
        for (std::size_t i = p + 1; i < text.size(); ++i)
            if (!IsDigit(text[i])) return false;
    }
    if (value < 1) return false;
    kHz = value;
    return true;
}

bool IsCallsign(std::string_view text) {
    // 1: a letter or digit, 2: a mark calls carry; a table, as every spot asks.
    static constexpr auto kKinds = [] {
        std::array<std::uint8_t, 256> kinds{};
        for (int c = '0'; c <= '9'; ++c) kinds[c] = 1;
        for (int c = 'A'; c <= 'Z'; ++c) kinds[c] = kinds[c - 'A' + 'a'] = 1;
        for (char c : std::string_view("/-#.")) kinds[static_cast<unsigned char>(c)] = 2;
        return kinds;
    }();
    if (text.empty() || text.size() > kLongestCall) return false;
    bool alphanumeric = false;
    for (char c : text) {
        const std::uint8_t kind = kKinds[static_cast<unsigned char>(c)];
        if (kind == 0) return false;
        alphanumeric |= kind == 1;
    }
    return alphanumeric;
}

std::string_view DxDeSpotter(std::string_view line) {
    // Read exactly as ReadDxDeHead reads it: "DX de Q1AAA-#: ..." gives "Q1AAA-#".
    const std::size_t de = line.starts_with("DX de ") ? 0 : line.find("DX de ");
    if (de == std::string_view::npos) return {};
    const std::size_t start = SkipBlanks(line, de + 6);
    std::size_t p = start;
    while (p < line.size() && line[p] != ':' && !IsBlank(line[p])) ++p;
    return line.substr(start, p - start);
}

Reading ReadDxDeLine(std::string_view line, SpotFields& fields) {
    std::size_t end = 0;
    const Reading reading = ReadDxDeHead(line, fields, end);
    // An Unreadable line gets no comment or time.
    if (reading == Reading::Spot) ReadDxDeTail(line.substr(end), fields);
    return reading;
}

Reading ReadDxDeHead(std::string_view line, SpotFields& fields, std::size_t& end) {
    fields = SpotFields{};
    // Nearly every spot line begins with it.
    const std::size_t de = line.starts_with("DX de ") ? 0 : line.find("DX de ");
    if (de == std::string_view::npos) return Reading::NotASpot;
    std::size_t p = SkipBlanks(line, de + 6);
    std::size_t start = p;
    while (p < line.size() && line[p] != ':' && !IsBlank(line[p])) ++p;
    // Stored before any test, so an Unreadable line keeps its spotter; the frequency is stored
    // only once it reads.
    fields.spotter = line.substr(start, p - start);
    p = SkipBlanks(line, p);
    // The colon is optional and may touch the frequency: "Q1AAA:14025.0" and "Q1AAA 14025.0" both
    // leave p on the frequency.
    if (p < line.size() && line[p] == ':') p = SkipBlanks(line, p + 1);

    start = p;
    p = WordEnd(line, p);
    std::int32_t kHz = 0;
    if (!ReadFrequency(line.substr(start, p - start), kHz)) return Reading::Unreadable;
    fields.freqText = line.substr(start, p - start);
    fields.kHz = kHz;

    start = SkipBlanks(line, p);
    p = WordEnd(line, start);
    const std::string_view call = line.substr(start, p - start);
    if (!IsCallsign(call)) return Reading::Unreadable;
    fields.dxCall = call;
    end = p;
    return Reading::Spot;
}

Reading ReadCc11Line(std::string_view line, SpotFields& fields) {
    fields = SpotFields{};
    if (line.substr(0, 5) != "CC11^") return Reading::NotASpot;
    // parts[0] stays unused, so parts[i] is the i-th caret field: 1 frequency, 2 call, 3 date, 4
    // time, 5 comment, 6 spotter.
    std::string_view parts[7];
    std::string_view rest = line.substr(5);
    for (int i = 1; i < 7; ++i) {
        const std::size_t caret = rest.find('^');
        parts[i] = rest.substr(0, caret);
        if (caret == std::string_view::npos) {
            // Fields 1 to 5 must each end in a caret; the spotter may end the line, and later
            // fields are ignored.
            if (i < 6) return Reading::Unreadable;
            break;
        }
        rest.remove_prefix(caret + 1);
    }
    std::int32_t kHz = 0;
    const std::string_view time = TrimBlanks(parts[4]);
    // The date is taken unchecked; an empty time is allowed, and a time-shaped one that is no time
    // of day passes but leaves time empty.
    if (!ReadFrequency(TrimBlanks(parts[1]), kHz) || !IsCallsign(TrimBlanks(parts[2])) ||
        (!time.empty() && !IsTimeShaped(time)))
        return Reading::Unreadable;
    fields.freqText = TrimBlanks(parts[1]);
    fields.kHz = kHz;
    fields.dxCall = TrimBlanks(parts[2]);
    fields.date = TrimBlanks(parts[3]);
    fields.minuteOfDay = MinuteOf(time);
    if (fields.minuteOfDay >= 0) fields.time = time;
    fields.comment = TrimBlanks(parts[5]);
    // A spotter that is no callsign is left out rather than the spot: it would take the
    // frequency's place in the spot's "DX de" line.
    if (IsCallsign(TrimBlanks(parts[6]))) fields.spotter = TrimBlanks(parts[6]);
    return Reading::Spot;
}

Reading ReadListingRow(std::string_view line, SpotFields& fields) {
    fields = SpotFields{};
    line = TrimBlanks(line);
    // Cheap tests first: most lines are nothing of the kind.
    if (line.empty() || !IsDigit(line.front())) return Reading::NotASpot;
    std::string_view words[4];
    std::size_t p = 0;
    for (std::string_view& word : words) {
        const std::size_t start = SkipBlanks(line, p);
        p = WordEnd(line, start);
        word = line.substr(start, p - start);
    }
    // A failed shape means another kind of line; only a row of the right shape whose values fail
    // below is Unreadable.
    if (!IsNumberShaped(words[0]) || words[1].empty() || !IsDate(words[2]) ||
        !IsTimeShaped(words[3]))
        return Reading::NotASpot;
    // The spotter ends the row: "<SPOTTER>", or "de SPOTTER".
    std::string_view rest = line.substr(p);
    std::string_view spotter;
    if (rest.ends_with('>')) {
        const std::size_t open = rest.rfind('<');
        if (open == std::string_view::npos) return Reading::NotASpot;
        // The spotter lies between the last '<' and the final '>': " CQ <Q2BBB>" gives Q2BBB.
        spotter = rest.substr(open + 1, rest.size() - open - 2);
        rest = rest.substr(0, open);
    } else {
        // rest begins with the blank after the time, so an empty comment still matches: " de
        // Q2BBB" is found at 0. The spotter must be one word.
        const std::size_t de = rest.rfind(" de ");
        if (de == std::string_view::npos) return Reading::NotASpot;
        spotter = TrimBlanks(rest.substr(de + 4));
        if (spotter.find(' ') != std::string_view::npos) return Reading::NotASpot;
        rest = rest.substr(0, de);
    }
    std::int32_t kHz = 0;
    // "9999Z" passed the shape test but fails here.
    const int minute = MinuteOf(words[3]);
    if (!ReadFrequency(words[0], kHz) || !IsCallsign(words[1]) || minute < 0 ||
        !IsCallsign(spotter))
        return Reading::Unreadable;
    fields.freqText = words[0];
    fields.kHz = kHz;
    fields.dxCall = words[1];
    fields.date = words[2];
    fields.time = words[3];
    fields.minuteOfDay = minute;
    fields.comment = TrimBlanks(rest);
    fields.spotter = spotter;
    return Reading::Spot;
}

std::string WriteDxDeLine(const SpotFields& fields) {
    std::string out = "DX de ";
    out.append(fields.spotter).append(":");
    // Pads to the column, or adds one blank when the text already reaches it, so fields never
    // touch.
    auto padTo = [&out](std::size_t column) {
        out.append(out.size() < column ? column - out.size() : 1, ' ');
    };
    // Right-aligns the frequency to end at column 23: "DX de Q1AAA:" is 12 long, so "14025.0"
    // starts at 17.
    padTo(24 - std::min<std::size_t>(fields.freqText.size(), 23));
    out.append(fields.freqText);
    padTo(26);
    out.append(fields.dxCall);
    if (!fields.comment.empty()) {
        padTo(39);
        out.append(fields.comment);
    }
    if (!fields.time.empty()) {
        padTo(70);
        out.append(fields.time);
    }
    return out;
}

}  // namespace spot_reader
