/*
 * Holds the table of the six terminal colour settings (value name, label and dialog default). It
 * reads and writes them through ReadDword and WriteDword under the Cluster key, one value per
 * colour, in the table's order. Loading starts from a full set of defaults and overwrites only the
 * values that are actually stored.
 */
#include "TerminalColours.h"

#include "platform/Registry.h"

namespace dialogs {

const std::array<TerminalColourSetting, kTerminalColourCount>& TerminalColourSettings() {
    // WWV's default here is magenta; the Cluster page's own default, while nothing is
    // stored, is light magenta 0xFF80FF.
    static const std::array<TerminalColourSetting, kTerminalColourCount> settings = {{
        {"BackColor", "Background:", 0x000000},
        {"TextColor", "Plain Text:", 0xC0C0C0},
        {"SpotsColor", "DX Spots:", 0x00FF00},
        {"AnnouncesColor", "Announcements:", 0xFF8080},
        {"WWVColor", "WWV Reports:", 0xFF00FF},
        {"MessageColor", "System Messages:", 0x00FFFF},
    }};
    return settings;
}

TerminalColourValues DefaultTerminalColours() {
    TerminalColourValues values{};
    for (int i = 0; i < kTerminalColourCount; ++i) {
        // Copied by index, so values[i] belongs to TerminalColourSettings()[i].
        values[i] = TerminalColourSettings()[i].dialogDefault;
    }
    return values;
}

TerminalColourValues LoadTerminalColours() { return LoadTerminalColours(DefaultTerminalColours()); }

TerminalColourValues LoadTerminalColours(TerminalColourValues defaults) {
    TerminalColourValues values = defaults;
    const auto key = platform::RegistryKey::Open(platform::kClusterKey);
    // Without the key, every colour keeps its default.
    if (!key) return values;
    for (int i = 0; i < kTerminalColourCount; ++i) {
        const QString name = QLatin1String(TerminalColourSettings()[i].valueName);
        // Each value is read on its own: a missing one keeps its default while the others still
        // load.
        if (const auto value = key->ReadDword(name)) values[i] = *value;
    }
    return values;
}

bool StoreTerminalColours(const TerminalColourValues& colours) {
    auto key = platform::RegistryKey::Create(platform::kClusterKey);
    if (!key) return false;
    bool stored = true;
    for (int i = 0; i < kTerminalColourCount; ++i) {
        const QString name = QLatin1String(TerminalColourSettings()[i].valueName);
        // The write comes first in the expression, so every colour is written even after an
        // earlier failure. The result is false if any write failed.
        stored = key->WriteDword(name, colours[i]) && stored;
    }
    return stored;
}

}  // namespace dialogs
