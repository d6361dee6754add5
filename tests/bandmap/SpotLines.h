// Spot lines as a node sends them, for the band map's tests.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cstdint>
#include <cstdio>
#include <string>

namespace bandmap_test {

// "DX de SPOTTER:  FREQ  CALL  COMMENT  HHMMZ" with the fields at their columns; minute -1
// leaves the time out.
inline std::string SpotLine(const std::string& spotter, const char* frequency,
                            const std::string& call, const std::string& comment, int minute) {
    const std::string head = "DX de " + spotter + ":";
    char line[160];
    const int width = head.size() < 22 ? static_cast<int>(24 - head.size()) : 2;
    int n = std::snprintf(line, sizeof line, "%s%*s  %-12.12s %-30.30s", head.c_str(), width,
                          frequency, call.c_str(), comment.c_str());
    if (minute >= 0)
        std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), " %02d%02dZ",
                      minute / 60, minute % 60);
    std::string text(line);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text + "\r\n";
}

// UTC milliseconds at a time of day on a fixed day.
inline std::int64_t At(int hour, int minute, int second = 0) {
    return QDateTime(QDate(2026, 3, 1), QTime(hour, minute, second), Qt::UTC).toMSecsSinceEpoch();
}

}  // namespace bandmap_test
