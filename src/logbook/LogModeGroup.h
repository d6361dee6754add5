// The three mode groups a log counts entities in: CW; phone (SSB, AM, FM, digital voice);
// data (every other mode: FT8, RTTY, PSK ...).
#pragma once

#include <cstdint>
#include <string_view>

enum class LogModeGroup : std::uint8_t { None = 0, Cw = 1, Phone = 2, Data = 3 };
inline constexpr int kLogModeGroupCount = 3;

// "CW", "PHONE", "DATA"; "" for None.
const char* LogModeGroupName(LogModeGroup group);
// The group of an ADIF MODE (SUBMODE when MODE is empty), in any case; None without either.
LogModeGroup ModeGroupOfAdif(std::string_view mode, std::string_view submode);
