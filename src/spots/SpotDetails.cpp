#include "SpotDetails.h"

#include <array>
#include <cctype>

#include "BandPlan.h"
#include "platform/Text.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

bool EqualsUpper(std::string_view word, std::string_view upper) {
    if (word.size() != upper.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(word[i])) != upper[i]) return false;
    return true;
}

// The "HHMMZ" word nearest the end, at column 39 or later; npos when there is none.
std::size_t FindTime(std::string_view line, int& minute) {
    if (line.size() < 5) return std::string_view::npos;
    for (std::size_t p = line.size() - 5; p >= 39 && p != std::string_view::npos; --p) {
        const std::string_view word = line.substr(p, 5);
        if (word[4] != 'Z' || !IsDigit(word[0]) || !IsDigit(word[1]) || !IsDigit(word[2]) ||
            !IsDigit(word[3]))
            continue;
        if (line[p - 1] != ' ' || (p + 5 < line.size() && line[p + 5] != ' ')) continue;
        const int hours = (word[0] - '0') * 10 + (word[1] - '0');
        const int minutes = (word[2] - '0') * 10 + (word[3] - '0');
        if (hours > 23 || minutes > 59) continue;
        minute = hours * 60 + minutes;
        return p;
    }
    return std::string_view::npos;
}

struct ModeWord {
    std::string_view word;
    SpotMode mode;
};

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

// Calls the function with each word of the text (letters and digits), until it says stop.
template <typename F>
void ForEachWord(std::string_view text, F&& f) {
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && !IsWordCharacter(text[i]) && text[i] != '-') ++i;
        std::size_t end = i;
        while (end < text.size() && (IsWordCharacter(text[end]) || (end == i && text[end] == '-')))
            ++end;
        if (end > i && !f(text.substr(i, end - i))) return;
        i = end == i ? i + 1 : end;
    }
}

bool ReadInteger(std::string_view word, int& value) {
    if (word.empty()) return false;
    const bool negative = word.front() == '-';
    if (negative) word.remove_prefix(1);
    if (word.empty() || word.size() > 4) return false;
    int v = 0;
    for (char c : word) {
        if (!IsDigit(c)) return false;
        v = v * 10 + (c - '0');
    }
    value = negative ? -v : v;
    return true;
}

}  // namespace

SpotLineParts ReadSpotLineParts(std::string_view line) {
    SpotLineParts parts;
    if (const std::size_t de = line.find("DX de "); de != std::string_view::npos) {
        const std::size_t start = de + 6;
        const std::size_t colon = line.find(':', start);
        if (colon != std::string_view::npos)
            parts.spotter = platform::Trim(line.substr(start, colon - start));
    }
    const std::size_t time = FindTime(line, parts.minuteOfDay);
    if (line.size() > 39) {
        const std::size_t end = time == std::string_view::npos ? line.size() : time;
        parts.comment = platform::Trim(line.substr(39, end - 39));
    }
    return parts;
}

bool IsSkimmerSpotter(std::string_view spotter) {
    return spotter.size() > 2 && spotter.substr(spotter.size() - 2) == "-#";
}

std::string_view SpotterCallsign(std::string_view spotter) {
    const std::size_t dash = spotter.rfind('-');
    if (dash == std::string_view::npos || dash == 0) return spotter;
    const std::string_view tail = spotter.substr(dash + 1);
    if (tail == "#") return spotter.substr(0, dash);
    if (tail.empty() || tail.size() > 2) return spotter;
    for (char c : tail)
        if (!IsDigit(c)) return spotter;
    return spotter.substr(0, dash);
}

const char* SpotModeName(SpotMode mode) {
    static constexpr std::array<const char*, 16> names = {
        "",    "CW",   "SSB", "AM",  "FM",     "FT8", "FT4",  "RTTY",
        "PSK", "JT65", "JT9", "Q65", "MSK144", "JS8", "SSTV", "DIGI"};
    return names[static_cast<std::size_t>(mode)];
}

SpotMode ModeFromComment(std::string_view comment) {
    SpotMode found = SpotMode::None;
    ForEachWord(comment, [&](std::string_view word) {
        if (word.size() > 9) return true;
        for (const ModeWord& m : kModeWords) {
            if (EqualsUpper(word, m.word)) {
                found = m.mode;
                return false;
            }
        }
        return true;
    });
    return found;
}

SpotMode ModeFromFrequency(long long kHz) {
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
        default:
            return SpotModeGroup::Digital;
    }
}

const char* ModeGroupName(SpotModeGroup group) {
    static constexpr std::array<const char*, kModeGroupCount> names = {
        "CW", "Phone", "FT8", "FT4", "RTTY", "Other digital", "Unknown"};
    return names[static_cast<std::size_t>(group)];
}

SkimmerReport ReadSkimmerReport(std::string_view comment) {
    SkimmerReport report;
    std::string_view previous;
    ForEachWord(comment, [&](std::string_view word) {
        int value = 0;
        if (EqualsUpper(word, "DB") && !report.hasSnr && ReadInteger(previous, value)) {
            report.hasSnr = true;
            report.snr = value;
        } else if (EqualsUpper(word, "WPM") && !report.hasWpm && ReadInteger(previous, value) &&
                   value > 0) {
            report.hasWpm = true;
            report.wpm = value;
        }
        previous = word;
        return true;
    });
    return report;
}

int BandIndexOf(long long kHz) {
    for (int b = 0; b < kBandCount; ++b)
        if (kBandPlan[b].Contains(kHz)) return b;
    return -1;
}
