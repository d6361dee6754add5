// What a spot means to the operator's log: the first of these that holds for its entity, band,
// mode group and call.
#pragma once

#include <cstdint>

enum class NeedStatus : std::uint8_t {
    None = 0,     // needed by nothing (or no log chosen)
    New,          // the entity was never worked
    NewBand,      // never worked on this band
    NewMode,      // never worked in this mode group, on any band
    NewSlot,      // worked on this band and in this mode group, not in this combination
    Unconfirmed,  // this band and mode group worked, never confirmed
    Worked,       // this very call worked on this band and mode group: a dupe
};
inline constexpr int kNeedStatusCount = 6;  // New to Worked

// The words the Need column shows ("NEW", "NEW BAND" ...); "" for None.
const char* NeedStatusText(NeedStatus status);
// Bit per status (New is bit 0), for the settings that pick statuses.
inline constexpr std::uint32_t NeedBit(NeedStatus status) {
    return status == NeedStatus::None ? 0u : 1u << (static_cast<unsigned>(status) - 1);
}
inline constexpr NeedStatus NeedStatusAt(int index) { return static_cast<NeedStatus>(index + 1); }
inline constexpr std::uint32_t kAllNeedBits = (1u << kNeedStatusCount) - 1;
