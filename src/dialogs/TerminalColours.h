// The terminal's six colours as the colours dialog reads and stores them under the Cluster
// key: background and the text colours of the five kinds of terminal text.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace dialogs {

struct TerminalColourSetting {
    const char* valueName;  // settings value
    const char* label;      // the dialog's label
    std::uint32_t dialogDefault;
};

inline constexpr int kTerminalColourCount = 6;
using TerminalColourValues = std::array<std::uint32_t, kTerminalColourCount>;

// In the dialog's order: "Background:", "Plain Text:", "DX Spots:", "Announcements:",
// "WWV Reports:", "System Messages:".
const std::array<TerminalColourSetting, kTerminalColourCount>& TerminalColourSettings();

TerminalColourValues DefaultTerminalColours();
// The stored colours; a missing key or value gives the dialog's default.
TerminalColourValues LoadTerminalColours();
// The stored colours over other defaults (the Cluster page's own while nothing is stored).
TerminalColourValues LoadTerminalColours(TerminalColourValues defaults);
// Writes all six; false when the settings could not be written.
bool StoreTerminalColours(const TerminalColourValues& colours);

}  // namespace dialogs
