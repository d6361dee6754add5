// Cluster text as a busy node sends it to a skimmer user: real callsigns (from the contest
// callsign list of Debian's hamradio-files), every HF band, skimmer spotters ("DL1ABC-#")
// beside human ones, varied comments, 75-character spot lines ending in CR LF. The same
// seed gives the same text, so runs compare.
#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace flood {

inline constexpr const char* kCallsignFile = "/usr/share/hamradio-files/MASTER.SCP";

// The callsigns of the list (comment lines skipped); empty when the file is missing.
inline std::vector<std::string> Callsigns() {
    std::vector<std::string> calls;
    std::ifstream in(kCallsignFile);
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        calls.push_back(line);
    }
    return calls;
}

struct Band {
    int lowKHz;
    int highKHz;
};
// Where activity is on each HF band (160 m to 10 m), CW and digital ends mostly.
inline constexpr Band kBands[] = {{1800, 1850},   {3500, 3800},   {5351, 5366},   {7000, 7200},
                                  {10100, 10150}, {14000, 14300}, {18068, 18168}, {21000, 21400},
                                  {24890, 24990}, {28000, 28600}};

class Generator {
public:
    // Spot times: any minute of the day, or (recentUntil >= 0) within the half hour up to that
    // UTC minute of the day, as a live node sends them.
    explicit Generator(std::uint32_t seed = 17, int recentUntil = -1)
        : random_(seed), calls_(Callsigns()), recentUntil_(recentUntil) {
        // Spotters: short calls, as nodes print them; two of three are skimmers.
        for (const std::string& c : calls_)
            if (c.size() <= 6 && c.find('/') == std::string::npos) spotters_.push_back(c);
    }
    bool Ready() const { return !calls_.empty() && !spotters_.empty(); }

    // One spot line of exactly 75 characters plus CR LF.
    void AppendLine(std::string& out) {
        const std::string& dx = calls_[R() % calls_.size()];
        std::string spotter = spotters_[R() % spotters_.size()];
        const bool skimmer = R() % 3 != 0;
        spotter += skimmer ? "-#:" : ":";
        const Band& band = kBands[R() % (sizeof kBands / sizeof kBands[0])];
        const double kHz =
            band.lowKHz +
            static_cast<double>(R() % static_cast<unsigned>((band.highKHz - band.lowKHz) * 10)) /
                10.0;
        char comment[40];
        Comment(skimmer, comment, sizeof comment);
        const unsigned minute = recentUntil_ < 0
                                    ? R() % 1440
                                    : static_cast<unsigned>(recentUntil_ + 1440 - R() % 30) % 1440;
        char line[128];
        // "DX de " and the spotter, the frequency ending at position 23, the DX call from
        // position 26, the comment from 39, the time in the last five characters.
        int head = std::snprintf(line, sizeof line, "DX de %s", spotter.c_str());
        const int freqWidth = head < 22 ? 24 - head : 2;
        std::snprintf(line + head, sizeof line - static_cast<std::size_t>(head),
                      "%*.1f  %-12.12s %-30.30s %02u%02uZ", freqWidth, kHz, dx.c_str(), comment,
                      minute / 60, minute % 60);
        out.append(line, 75);
        out.append("\r\n");
    }

    std::string Lines(std::size_t count) {
        std::string text;
        text.reserve(count * 77);
        for (std::size_t i = 0; i < count; ++i) AppendLine(text);
        return text;
    }

private:
    unsigned R() { return static_cast<unsigned>(random_()); }
    void Comment(bool skimmer, char* out, std::size_t size) {
        static const char* const kHuman[] = {
            "up 2",        "TNX QSO 73",  "599 TEST",           "QSX 14195", "loud in EU", "CQ DX",
            "POTA K-1234", "IOTA EU-005", "FT8 -15 dB 1234 Hz", "SSB 59",    "RTTY",       ""};
        if (!skimmer) {
            std::snprintf(out, size, "%s", kHuman[R() % (sizeof kHuman / sizeof kHuman[0])]);
            return;
        }
        switch (R() % 4) {
            case 0:
            case 1:
                std::snprintf(out, size, "CW %2u dB %2u WPM %s", 3 + R() % 35, 14 + R() % 24,
                              R() % 4 ? "CQ" : "DX");
                return;
            case 2:
                std::snprintf(out, size, "FT8 -%02u dB %4u Hz", R() % 24, 200 + R() % 2600);
                return;
            default:
                std::snprintf(out, size, "RTTY %2u dB 45 BPS CQ", 3 + R() % 30);
                return;
        }
    }

    std::mt19937 random_;
    std::vector<std::string> calls_;
    std::vector<std::string> spotters_;
    int recentUntil_ = -1;
};

}  // namespace flood
