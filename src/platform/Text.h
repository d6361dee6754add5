// Text helpers shared by every subsystem: integer values, trimming, line ends, the 8-bit
// (Latin-1) boundary and time stamps.
#pragma once

#include <QByteArray>
#include <QString>
#include <ctime>
#include <string>
#include <string_view>

namespace platform {

// Leading white space skipped, an optional sign, then decimal digits up to the first other
// character; no digits give 0 ("14025.9" gives 14025). Saturates instead of overflowing.
long long IntegerValue(std::string_view text);
long long IntegerValue(const QString& text);

// White space removed from both ends.
std::string_view Trim(std::string_view text);
QString Trim(const QString& text);

// Where the first line of `text` ends: the first LF, else the first CR; npos when neither.
std::size_t LineEnd(std::string_view text);

// One byte per character; characters beyond Latin-1 become '?'.
QByteArray ToLatin1(const QString& text);
std::string ToLatin1String(const QString& text);
QString FromLatin1(std::string_view bytes);

// strftime with the given pattern, in local time or in UTC.
QString FormatTime(const char* pattern, std::time_t when, bool utc);
inline QString FormatLocalTime(const char* pattern, std::time_t when) {
    return FormatTime(pattern, when, false);
}
inline QString FormatUtcTime(const char* pattern, std::time_t when) {
    return FormatTime(pattern, when, true);
}

}  // namespace platform
