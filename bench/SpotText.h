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
        std::snprintf(line, sizeof line,
                      "DX de Q5AAA:     %7.1f  Q%zuXYZ       CW  599 TNX QSO             %04zuZ\r\n",
                      firstKHz + static_cast<double>(i % spread), i % 10, i % 2400);
        text += line;
    }
    return text;
}
