// Cluster text for the benchmarks: `count` spot lines with CR LF, frequencies cycling over
// `spread` kHz from `firstKHz`.
#pragma once

#include <cstdio>
#include <string>

inline std::string SpotLines(std::size_t count, double firstKHz, std::size_t spread) {
    std::string text;
    text.reserve(count * 80);
    char line[128];
    for (std::size_t i = 0; i < count; ++i) {
        std::snprintf(
            line, sizeof line,
            "DX de Q5AAA:     %7.1f  Q%zuXYZ       CW  599 TNX QSO             %04zuZ\r\n",
            firstKHz + static_cast<double>(i % spread), i % 10, i % 2400);
        text += line;
    }
    return text;
}

#include <fstream>
#include <vector>

// Spot lines as a busy node sends them: the callsigns of MASTER.SCP as DX stations and
// spotters (every third a skimmer with its report), all HF bands and 6 m, mode words, times.
// Without the list it falls back to SpotLines.
inline std::string RealSpotLines(std::size_t count) {
    std::vector<std::string> calls;
    std::ifstream list("/usr/share/hamradio-files/MASTER.SCP");
    // Calls that the built-in bogus list drops (W1USA) would never reach the spot list.
    for (std::string call; std::getline(list, call);)
        if (!call.empty() && call[0] != '#' && call.size() <= 12 &&
            call.find("USA") == std::string::npos)
            calls.push_back(call);
    if (calls.empty()) return SpotLines(count, 14000.0, 300);
    static const double bands[] = {1830,  3520,  7020,  10110, 14020, 14074,
                                   18080, 21020, 24900, 28020, 50313};
    static const char* const comments[] = {"CW", "FT8 -10 dB", "up 2", "", "SSB 59+"};
    std::string text;
    text.reserve(count * 80);
    char line[160];
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& dx = calls[i % calls.size()];
        const bool skimmer = i % 3 == 0;
        std::string spotter = calls[(i * 7919 + 13) % calls.size()].substr(0, skimmer ? 6 : 8);
        if (skimmer) spotter += "-#";
        char comment[40];
        if (skimmer)
            std::snprintf(comment, sizeof comment, "CW %zu dB %zu WPM CQ", 5 + i % 30, 18 + i % 15);
        else
            std::snprintf(comment, sizeof comment, "%s", comments[i % 5]);
        const std::size_t minute = (i / 20) % 1440;
        const std::string head = "DX de " + spotter + ":";
        std::snprintf(line, sizeof line, "%-15s%9.1f  %-13s%-31s%02zu%02zuZ\r\n", head.c_str(),
                      bands[i % 11] + static_cast<double>(i % 30), dx.c_str(), comment, minute / 60,
                      minute % 60);
        text += line;
    }
    return text;
}
