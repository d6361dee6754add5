/*
 * Reads the parts of a spot line beyond call and frequency and sorts the spot into a mode. The
 * line parts come from SpotReader's parsers. The mode comes from the first whole mode word of the
 * comment or, failing that, from a band-plan table searched in order. Skimmer comments yield
 * signal strength and speed from the numbers before or glued to "dB" and "WPM". ForEachWord splits
 * comments the same way for the mode and the skimmer reading.
 */
#include "SpotDetails.h"

#include <array>

#include "DxSpot.h"
#include "SpotReader.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// ASCII only, without the locale's help: every spot's comment is compared so.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The target must already be upper case and the lengths must match, so "cw" equals "CW" but "cw."
// does not.
bool EqualsUpper(std::string_view word, std::string_view upper) {
    if (word.size() != upper.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (Upper(word[i]) != upper[i]) return false;
    return true;
}

struct ModeWord {
    std::string_view word;
    SpotMode mode;
};

// Searched top to bottom, and the first match wins; no entry is longer than nine characters, which
// lets ModeFromComment skip longer words.
constexpr ModeWord kModeWords[] = {
    {"CW", SpotMode::CW},
    {"SSB", SpotMode::SSB},
    {"USB", SpotMode::SSB},
    {"LSB", SpotMode::SSB},
    {"AM", SpotMode::AM},
    {"FM", SpotMode::FM},
    {"FT8", SpotMode::FT8},
    {"FT4", SpotMode::FT4},
    {"RTTY", SpotMode::RTTY},
    {"PSK", SpotMode::PSK},
    {"PSK31", SpotMode::PSK},
    {"PSK63", SpotMode::PSK},
    {"PSK125", SpotMode::PSK},
    {"BPSK", SpotMode::PSK},
    {"BPSK31", SpotMode::PSK},
    {"BPSK63", SpotMode::PSK},
    {"QPSK", SpotMode::PSK},
    {"JT65", SpotMode::JT65},
    {"JT9", SpotMode::JT9},
    {"Q65", SpotMode::Q65},
    {"MSK144", SpotMode::MSK144},
    {"JS8", SpotMode::JS8},
    {"SSTV", SpotMode::SSTV},
    {"DIGI", SpotMode::Digital},
    {"OLIVIA", SpotMode::Digital},
    {"MFSK", SpotMode::Digital},
    {"THOR", SpotMode::Digital},
    {"HELL", SpotMode::Digital},
    {"CONTESTIA", SpotMode::Digital},
    {"FST4", SpotMode::Digital},
    {"FSK441", SpotMode::Digital},
    {"VARA", SpotMode::Digital},
};

// One band-plan window with both ends inclusive. ModeFromFrequency returns the first window in the
// table that holds the frequency. The calling frequencies are listed first, so they win over the
// wider segments: 14074 gives FT8, not the Digital of 14070-14111, and 5352 gives CW before the
// SSB of 5250-5450.
struct Segment {
    long long fromKHz;  // inclusive
    long long toKHz;    // inclusive
    SpotMode mode;
};

// The calling frequencies of FT8 and FT4 (dial frequency and the 3 kHz above it) first, then
// the usual segments of each band: CW at the bottom, data above it, then phone.
constexpr Segment kSegments[] = {
    {1840, 1842, SpotMode::FT8},       {3573, 3575, SpotMode::FT8},
    {3576, 3578, SpotMode::FT4},       {5357, 5359, SpotMode::FT8},
    {7074, 7076, SpotMode::FT8},       {7047, 7050, SpotMode::FT4},
    {10136, 10138, SpotMode::FT8},     {10140, 10142, SpotMode::FT4},
    {14074, 14076, SpotMode::FT8},     {14080, 14082, SpotMode::FT4},
    {18100, 18102, SpotMode::FT8},     {18104, 18106, SpotMode::FT4},
    {21074, 21076, SpotMode::FT8},     {21140, 21142, SpotMode::FT4},
    {24915, 24917, SpotMode::FT8},     {24919, 24921, SpotMode::FT4},
    {28074, 28076, SpotMode::FT8},     {28180, 28182, SpotMode::FT4},
    {50313, 50315, SpotMode::FT8},     {50318, 50320, SpotMode::FT4},
    {50323, 50325, SpotMode::FT8},     {144170, 144172, SpotMode::FT4},
    {144174, 144176, SpotMode::FT8},

    {1800, 1839, SpotMode::CW},        {1843, 2000, SpotMode::SSB},
    {3500, 3569, SpotMode::CW},        {3570, 3599, SpotMode::Digital},
    {3600, 4000, SpotMode::SSB},       {5351, 5353, SpotMode::CW},
    {5250, 5450, SpotMode::SSB},       {7000, 7039, SpotMode::CW},
    {7040, 7059, SpotMode::Digital},   {7060, 7300, SpotMode::SSB},
    {10100, 10129, SpotMode::CW},      {10130, 10150, SpotMode::Digital},
    {14000, 14069, SpotMode::CW},      {14070, 14111, SpotMode::Digital},
    {14112, 14350, SpotMode::SSB},     {18068, 18094, SpotMode::CW},
    {18095, 18110, SpotMode::Digital}, {18111, 18168, SpotMode::SSB},
    {21000, 21069, SpotMode::CW},      {21070, 21150, SpotMode::Digital},
    {21151, 21450, SpotMode::SSB},     {24890, 24914, SpotMode::CW},
    {24915, 24930, SpotMode::Digital}, {24931, 24990, SpotMode::SSB},
    {28000, 28069, SpotMode::CW},      {28070, 28189, SpotMode::Digital},
    {28190, 28299, SpotMode::CW},      {28300, 29299, SpotMode::SSB},
    {29510, 29700, SpotMode::FM},      {50000, 50099, SpotMode::CW},
    {50100, 50299, SpotMode::SSB},     {50300, 50399, SpotMode::Digital},
    {144000, 144149, SpotMode::CW},    {144150, 144399, SpotMode::SSB},
    {432000, 432099, SpotMode::CW},    {432100, 432399, SpotMode::SSB},
};

// Calls the function with each word of the text, until it says stop. Words stand between
// blanks, commas and semicolons; brackets, quotes and the marks that end a sentence around a
// word are not part of it ("(cw)", "ssb,"), but anything inside it is: "F/AM-661" is one word.
template <typename F>
void ForEachWord(std::string_view text, F&& f) {
    // kInWord is zero, so every byte the table leaves unset, '-' and '/' among them, stays part of
    // a word.
    enum : std::uint8_t { kInWord, kSeparates, kWraps };
    // The byte classes are built once, at compile time, into a 256-entry table indexed by the
    // unsigned byte.
    static constexpr auto kKinds = [] {
        std::array<std::uint8_t, 256> kinds{};
        for (char c : std::string_view(" \t,;")) kinds[static_cast<unsigned char>(c)] = kSeparates;
        for (char c : std::string_view("()[]{}<>.:!?\"'*"))
            kinds[static_cast<unsigned char>(c)] = kWraps;
        return kinds;
    }();
    auto separates = [](char c) { return kKinds[static_cast<unsigned char>(c)] == kSeparates; };
    auto wraps = [](char c) { return kKinds[static_cast<unsigned char>(c)] == kWraps; };
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && separates(text[i])) ++i;
        // The word runs from its first byte to the next separator or the end of the text.
        std::size_t end = i;
        while (end < text.size() && !separates(text[end])) ++end;
        std::string_view word = text.substr(i, end - i);
        while (!word.empty() && wraps(word.front())) word.remove_prefix(1);
        while (!word.empty() && wraps(word.back())) word.remove_suffix(1);
        // A word made only of wrapping marks, such as "...", is trimmed to nothing and not passed
        // on. A false answer from the callback stops the walk. Example: "(cw), ssb" gives "cw",
        // then "ssb".
        if (!word.empty() && !f(word)) return;
        // When separators ran to the end of the text, end equals the size here and the loop ends.
        i = end;
    }
}

// A whole number of at most three digits with an optional sign.
bool ReadInteger(std::string_view word, int& value) {
    if (word.empty()) return false;
    // One leading sign is dropped and remembered. A sign alone, more than three digits or any
    // other character fails: "-14" gives -14, while "+" and "1234" fail. `value` is written only
    // on success.
    const bool negative = word.front() == '-';
    if (negative || word.front() == '+') word.remove_prefix(1);
    if (word.empty() || word.size() > 3) return false;
    int v = 0;
    for (char c : word) {
        if (!IsDigit(c)) return false;
        v = v * 10 + (c - '0');
    }
    value = negative ? -v : v;
    return true;
}

bool EndsWithUpper(std::string_view word, std::string_view upper) {
    // The word must be strictly longer than the suffix, so a bare unit is left to the EqualsUpper
    // checks; "39dB" matches and leaves "39" as the number.
    return word.size() > upper.size() &&
           EqualsUpper(word.substr(word.size() - upper.size()), upper);
}

}  // namespace

SpotLineParts ReadSpotLineParts(std::string_view line) {
    spot_reader::SpotFields fields;
    spot_reader::ReadDxDeLine(line, fields);
    return SpotLineParts{fields.spotter, fields.comment, fields.minuteOfDay};
}

SpotLineParts ReadSpotLineParts(const DxSpot& spot) {
    // The spot knows where its call ends: only the spotter and what follows the call are read.
    const std::string_view call = spot.dxCall();
    // With no call found, the whole line is parsed the way the other overload does it.
    if (call.empty()) return ReadSpotLineParts(spot.line);
    spot_reader::SpotFields fields;
    // The call is a view into spot.line, so the pointer difference gives its offset. Only the text
    // after the call is parsed for the comment and the time; DxDeSpotter reads the spotter from
    // the line on its own.
    spot_reader::ReadDxDeTail(
        spot.line.substr(static_cast<std::size_t>(call.data() - spot.line.data()) + call.size()),
        fields);
    return SpotLineParts{spot_reader::DxDeSpotter(spot.line), fields.comment, fields.minuteOfDay};
}

bool IsSkimmerSpotter(std::string_view spotter) {
    // The spotter must be longer than two characters, so "-#" alone is not a skimmer.
    return spotter.size() > 2 && spotter.substr(spotter.size() - 2) == "-#";
}

std::string_view SpotterCallsign(std::string_view spotter) {
    // A skimmer's mark first, then the SSID of its login ("Q1AAA-3-#").
    if (IsSkimmerSpotter(spotter)) spotter.remove_suffix(2);
    const std::size_t dash = spotter.rfind('-');
    // A dash at the very start is kept as part of the call.
    if (dash == std::string_view::npos || dash == 0) return spotter;
    const std::string_view tail = spotter.substr(dash + 1);
    // Only one or two digits after the last dash count as a login number: "Q1AAA-3-#" gives
    // "Q1AAA", while "Q1AAA-ABC" and "Q1AAA-123" come back unchanged.
    if (tail.empty() || tail.size() > 2) return spotter;
    for (char c : tail)
        if (!IsDigit(c)) return spotter;
    return spotter.substr(0, dash);
}

const char* SpotModeName(SpotMode mode) {
    // Indexed by the enumerator's value, so the sixteen names follow SpotMode's order: None reads
    // as empty and Digital as "DIGI".
    static constexpr std::array<const char*, 16> names = {
        "",    "CW",   "SSB", "AM",  "FM",     "FT8", "FT4",  "RTTY",
        "PSK", "JT65", "JT9", "Q65", "MSK144", "JS8", "SSTV", "DIGI"};
    return names[static_cast<std::size_t>(mode)];
}

SpotMode ModeFromComment(std::string_view comment) {
    SpotMode found = SpotMode::None;
    ForEachWord(comment, [&](std::string_view word) {
        // Words over nine characters cannot match any table entry, so they are skipped without the
        // scan.
        if (word.size() > 9) return true;
        for (const ModeWord& m : kModeWords) {
            if (EqualsUpper(word, m.word)) {
                // The first word that names a mode decides, and later words are not read: "FT8 cw"
                // gives FT8.
                found = m.mode;
                return false;
            }
        }
        return true;
    });
    return found;
}

SpotMode ModeFromFrequency(long long kHz) {
    // A linear scan in table order; a frequency in no window, such as 29400 kHz, gives None.
    for (const Segment& s : kSegments)
        if (kHz >= s.fromKHz && kHz <= s.toKHz) return s.mode;
    return SpotMode::None;
}

SpotModeGroup GroupOf(SpotMode mode) {
    switch (mode) {
        case SpotMode::None:
            return SpotModeGroup::Unknown;
        case SpotMode::CW:
            return SpotModeGroup::CW;
        case SpotMode::SSB:
        case SpotMode::AM:
        case SpotMode::FM:
            return SpotModeGroup::Phone;
        case SpotMode::FT8:
            return SpotModeGroup::FT8;
        case SpotMode::FT4:
            return SpotModeGroup::FT4;
        case SpotMode::RTTY:
            return SpotModeGroup::RTTY;
        // PSK, JT65, JT9, Q65, MSK144, JS8, SSTV and the unnamed Digital all fall into the Digital
        // group.
        default:
            return SpotModeGroup::Digital;
    }
}

const char* ModeGroupName(SpotModeGroup group) {
    // Indexed by SpotModeGroup's value, so the seven names keep the enum's order.
    static constexpr std::array<const char*, kModeGroupCount> names = {
        "CW", "Phone", "FT8", "FT4", "RTTY", "Other digital", "Unknown"};
    return names[static_cast<std::size_t>(group)];
}

SkimmerReport ReadSkimmerReport(std::string_view comment) {
    // "23 dB" and "25 WPM" (the Reverse Beacon Network, CC Cluster), "39dB" and "-14dB"
    // (DXSpider, followed by its quality and zone marks "Q:2 Z:4"), and a sign standing apart
    // from its number ("- 5 dB").
    SkimmerReport report;
    // The two words before the current one, kept so that a standalone unit can look back at its
    // number and at a sign set apart from it.
    std::string_view beforePrevious, previous;
    // `number` with a sign that stands apart before it when it has none of its own.
    auto read = [](std::string_view apart, std::string_view number, int& value) {
        if (!ReadInteger(number, value)) return false;
        // A sign set apart applies only when the number has none of its own. In "- 5 dB" the words
        // are "-", "5" and "dB", and the result is -5.
        if (apart == "-" && IsDigit(number.front())) value = -value;
        return true;
    };
    ForEachWord(comment, [&](std::string_view word) {
        int value = 0;
        if (!report.hasSnr) {
            // Only the first strength found is kept. A bare "dB" reads the word before it as its
            // number; the glued form reads what stands before the last two letters, so "-14dB"
            // gives -14.
            if (EqualsUpper(word, "DB") && read(beforePrevious, previous, value)) {
                report.hasSnr = true;
                report.snr = value;
            } else if (EndsWithUpper(word, "DB") &&
                       read({}, word.substr(0, word.size() - 2), value)) {
                report.hasSnr = true;
                report.snr = value;
            }
        }
        if (!report.hasWpm) {
            // The speed must be above zero, and a sign set apart is not looked at for it; only the
            // first speed found is kept.
            if (EqualsUpper(word, "WPM") && read({}, previous, value) && value > 0) {
                report.hasWpm = true;
                report.wpm = value;
            } else if (EndsWithUpper(word, "WPM") &&
                       read({}, word.substr(0, word.size() - 3), value) && value > 0) {
                report.hasWpm = true;
                report.wpm = value;
            }
        }
        // The look-back words move on for every word, whether it matched or not.
        beforePrevious = previous;
        previous = word;
        return true;
    });
    return report;
}
