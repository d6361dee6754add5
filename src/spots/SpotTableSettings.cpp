/*
 * Loads and saves the Spots table's column, folding and filter choices as DWORD values under two
 * registry keys, and tells whether a set of choices filters anything out. Load starts from the
 * struct's defaults and replaces only what each opened key yields. It masks or clamps every value
 * to its known range, so a damaged entry cannot produce stray bits or an unknown enum. Save writes
 * the same fields back in the same encoding. Small helpers read the user's callsign and the grid
 * scroll switch from the same store.
 */
#include "SpotTableSettings.h"

#include <algorithm>

#include "platform/Registry.h"
#include "station/OperatorCallsign.h"

using platform::RegistryKey;

namespace {
const QString kHiddenColumns = QStringLiteral("SpotsHiddenColumns");
const QString kFoldMinutes = QStringLiteral("SpotsFoldMinutes");
const QString kDxContinents = QStringLiteral("DxContinents");
const QString kSpotterContinents = QStringLiteral("SpotterContinents");
const QString kModes = QStringLiteral("Modes");
const QString kSkimmer = QStringLiteral("Skimmer");
const QString kSkimmerMinimumSnr = QStringLiteral("SkimmerMinSnr");
const QString kNeededOnly = QStringLiteral("NeededOnly");
const QString kNeededStatuses = QStringLiteral("NeededStatuses");
const QString kDisableGridScroll = QStringLiteral("DisableGridScroll");
// Six need-status bits; stored values are masked with it, so any higher bits are dropped on load.
constexpr std::uint32_t kAllNeededStatuses = 0x3F;
// One bit for each of the seven mode groups, the same as the struct's default modeGroups.
constexpr std::uint32_t kAllModeGroups = (1u << 7) - 1;
}  // namespace

std::uint32_t ContinentBit(const QString& code) {
    // Case-sensitive match against the seven codes: "EU" gives bit 3, while "eu" or an empty code
    // gives the unknown bit.
    for (int c = 0; c < kContinentCount; ++c)
        if (code == QLatin1String(kContinentCodes[c])) return 1u << c;
    return kUnknownContinentBit;
}

bool SpotTableSettings::ShowsEverything() const {
    // Only known bits are compared, so a value with extra high bits still counts as all selected.
    // The skimmer setting must be Show, so MinimumSnr counts as filtering even with a low
    // threshold.
    return (dxContinents & kAllContinents) == kAllContinents &&
           (spotterContinents & kAllContinents) == kAllContinents &&
           (modeGroups & kAllModeGroups) == kAllModeGroups && skimmer == SkimmerFilter::Show &&
           !neededOnly;
}

bool SpotTableSettings::SameFilters(const SpotTableSettings& other) const {
    // Compares every field but hiddenColumns, so a change of visible columns alone does not count
    // as a filter change.
    return foldMinutes == other.foldMinutes && dxContinents == other.dxContinents &&
           spotterContinents == other.spotterContinents && modeGroups == other.modeGroups &&
           skimmer == other.skimmer && skimmerMinimumSnr == other.skimmerMinimumSnr &&
           neededOnly == other.neededOnly && neededStatuses == other.neededStatuses;
}

SpotTableSettings ReadSpotTableSettings() { return SpotTableSettings::Load(); }

bool WriteSpotTableSettings(const SpotTableSettings& settings) { return settings.Save(); }

SpotTableSettings SpotTableSettings::Load() {
    SpotTableSettings s;
    if (auto key = RegistryKey::Open(platform::kClusterKey)) {
        s.hiddenColumns = key->Dword(kHiddenColumns, 0);
        // Stored minutes above kLongestFoldMinutes (1440) are cut to it; 5000 loads as 1440.
        s.foldMinutes = static_cast<int>(
            std::min<std::uint32_t>(key->Dword(kFoldMinutes, 10), kLongestFoldMinutes));
    }
    if (auto key = RegistryKey::Open(platform::kFilterKey)) {
        s.dxContinents = key->Dword(kDxContinents, kAllContinents) & kAllContinents;
        s.spotterContinents = key->Dword(kSpotterContinents, kAllContinents) & kAllContinents;
        s.modeGroups = key->Dword(kModes, kAllModeGroups) & kAllModeGroups;
        const std::uint32_t skimmer = key->Dword(kSkimmer, 0);
        // Any stored value other than 0, 1 or 2 falls back to Show instead of being cast to an
        // undefined enumerator.
        s.skimmer = skimmer <= 2 ? static_cast<SkimmerFilter>(skimmer) : SkimmerFilter::Show;
        // Stored as a DWORD; a weak skimmer report can be below 0 dB.
        s.skimmerMinimumSnr = std::clamp(
            static_cast<int>(static_cast<std::int32_t>(key->Dword(kSkimmerMinimumSnr, 10))), -99,
            99);
        s.neededOnly = key->Switch(kNeededOnly, false);
        s.neededStatuses = key->Dword(kNeededStatuses, kDefaultNeededStatuses) & kAllNeededStatuses;
    }
    return s;
}

bool SpotTableSettings::Save() const {
    const SpotTableSettings& s = *this;
    auto cluster = RegistryKey::Create(platform::kClusterKey);
    auto filter = RegistryKey::Create(platform::kFilterKey);
    // Both keys are created before any write, so when either fails no value is written.
    if (!cluster || !filter) return false;
    bool ok = cluster->WriteDword(kHiddenColumns, s.hiddenColumns);
    // Each write comes before && ok, so it is attempted even after an earlier failure; ok ends
    // false if any one failed.
    ok = cluster->WriteDword(kFoldMinutes, static_cast<std::uint32_t>(s.foldMinutes)) && ok;
    ok = filter->WriteDword(kDxContinents, s.dxContinents) && ok;
    ok = filter->WriteDword(kSpotterContinents, s.spotterContinents) && ok;
    ok = filter->WriteDword(kModes, s.modeGroups) && ok;
    ok = filter->WriteDword(kSkimmer, static_cast<std::uint32_t>(s.skimmer)) && ok;
    ok = filter->WriteDword(
             kSkimmerMinimumSnr,
             static_cast<std::uint32_t>(static_cast<std::int32_t>(s.skimmerMinimumSnr))) &&
         ok;
    ok = filter->WriteDword(kNeededOnly, s.neededOnly ? 1 : 0) && ok;
    ok = filter->WriteDword(kNeededStatuses, s.neededStatuses) && ok;
    return ok;
}

QString UserCallsign() {
    // A missing callsign becomes an empty string; otherwise surrounding blanks are dropped and
    // letters upper-cased.
    return station::ReadOperatorCallsign(255).value_or(QString()).trimmed().toUpper();
}

bool ReadGridScrollOff() {
    auto key = RegistryKey::Open(platform::kClusterKey);
    // A missing key or value reads as false, scrolling on.
    return key && key->Switch(kDisableGridScroll, false);
}

bool StoreGridScrollOff(bool off) {
    auto key = RegistryKey::Create(platform::kClusterKey);
    return key && key->WriteDword(kDisableGridScroll, off ? 1 : 0);
}

QString AskBeforeClearTableValue() { return QStringLiteral("AskBeforeClearTable"); }
