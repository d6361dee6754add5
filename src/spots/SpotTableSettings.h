// The Spots table's own choices: which columns show, how duplicates fold, and which spots the
// table leaves out (by continent, mode and skimmer report). The terminal shows every spot
// whatever is chosen here.
#pragma once

#include <QString>
#include <cstdint>

// Continent bits of the continent filters, in this order; the last bit stands for spots
// whose callsign belongs to no known entity.
inline constexpr int kContinentCount = 7;
inline constexpr const char* kContinentCodes[kContinentCount] = {"AF", "AN", "AS", "EU",
                                                                 "NA", "OC", "SA"};
inline constexpr std::uint32_t kUnknownContinentBit = 1u << kContinentCount;
inline constexpr std::uint32_t kAllContinents = (1u << (kContinentCount + 1)) - 1;
// The bit of a continent code, kUnknownContinentBit for anything else.
std::uint32_t ContinentBit(const QString& code);

enum class SkimmerFilter : std::uint32_t { Show = 0, Hide = 1, MinimumSnr = 2 };

// NEW, NEW BAND, NEW MODE, NEW SLOT and UNCONF: everything but the dupes.
inline constexpr std::uint32_t kDefaultNeededStatuses = 0x1F;

struct SpotTableSettings {
    std::uint32_t hiddenColumns = 0;  // bit c hides column c (DX and KHz always show)
    int foldMinutes = 10;             // duplicates within this many minutes fold; 0: never
    std::uint32_t dxContinents = kAllContinents;
    std::uint32_t spotterContinents = kAllContinents;
    std::uint32_t modeGroups = (1u << 7) - 1;  // bit per SpotModeGroup
    SkimmerFilter skimmer = SkimmerFilter::Show;
    int skimmerMinimumSnr = 10;  // dB, for SkimmerFilter::MinimumSnr
    // "Needed only": with a log read, the table keeps the spots of these need statuses
    // (NeedBit of logbook/NeedStatus.h); without one it keeps every spot.
    bool neededOnly = false;
    std::uint32_t neededStatuses = kDefaultNeededStatuses;

    // Whether the settings let every spot through.
    bool ShowsEverything() const;
    bool SameFilters(const SpotTableSettings& other) const;

    // Stored under the cluster key (columns, folding) and the Filter key (the rest); missing
    // values keep the defaults.
    static SpotTableSettings Load();
    bool Save() const;
};

// SpotTableSettings::Load and Save.
SpotTableSettings ReadSpotTableSettings();
bool WriteSpotTableSettings(const SpotTableSettings& settings);

// The user's callsign as the cluster options store it (empty when none).
QString UserCallsign();

// The tables' auto scroll switch (DisableGridScroll under the cluster key): the Spots page
// flips and stores it, the Cluster page writes it back as it stands when the program ends.
bool ReadGridScrollOff();
bool StoreGridScrollOff(bool off);
// The value under the cluster key that the "Do not ask again" of clearing a table sets.
QString AskBeforeClearTableValue();

inline constexpr int kLongestFoldMinutes = 24 * 60;
