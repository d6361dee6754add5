// One QSO of a log as the log book keeps it: 16 bytes, what the needs of a spot are decided by
// and nothing more (the call itself is kept only as a hash).
#pragma once

#include <cstdint>
#include <string_view>

#include "EntityKey.h"
#include "LogModeGroup.h"

// The confirmations a QSO may have; a setting says which of them count.
enum Confirmation : std::uint8_t { kPaperQsl = 1, kLotwQsl = 2, kEqsl = 4 };
inline constexpr std::uint8_t kAllConfirmations = kPaperQsl | kLotwQsl | kEqsl;
inline constexpr std::uint8_t kDefaultConfirmations = kPaperQsl | kLotwQsl;

struct LogQso {
    std::uint64_t callHash = 0;           // LogCallHash of the call
    std::uint16_t entity = kNoEntityKey;  // EntityKey
    std::int8_t band = -1;                // window of the spots' band plan, -1 unknown
    LogModeGroup mode = LogModeGroup::None;
    std::uint8_t confirmations = 0;  // Confirmation bits
};
static_assert(sizeof(LogQso) == 16, "a QSO of the log book stays 16 bytes");

// A callsign's hash as the log book compares calls: blanks around it ignored, letters in any
// case. Never 0.
std::uint64_t LogCallHash(std::string_view call);
