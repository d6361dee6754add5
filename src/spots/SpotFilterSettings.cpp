/*
 * Reads and writes the spot filter choices under the Filter registry key. Load starts from the
 * defaults and overrides only the values it finds, parsing each range's stored text into an
 * ordered from/to pair while keeping the text itself for the Ranges dialog. Save writes the band,
 * no-band, bogus and announcement switches, and SaveRanges writes the range switches and texts, so
 * each dialog stores only its own values.
 */
#include "SpotFilterSettings.h"

#include <algorithm>
#include <climits>

#include "platform/Registry.h"
#include "platform/Text.h"

namespace {
// Limits are kept as 32-bit numbers; a longer number saturates rather than wrapping.
std::int32_t Kilohertz(const QString& text) {
    long long v = platform::IntegerValue(text);
    // Clamping comes before the narrowing cast, so for example 5000000000 becomes 2147483647
    // rather than a wrapped value.
    return static_cast<std::int32_t>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// Value names count from 1: index 0 is Range1 and Range1Value.
QString RangeSwitchName(int index) { return QStringLiteral("Range%1").arg(index + 1); }
QString RangeValueName(int index) { return QStringLiteral("Range%1Value").arg(index + 1); }
const QString kBogusValue = QStringLiteral("Bogus");
const QString kAnnouncementsValue = QStringLiteral("Ann");
// Range strings are written from two fields of at most 15 characters and a dash.
constexpr int kLongestRangeValue = 255;
}  // namespace

FrequencyRange ParseRangeValue(const QString& value) {
    FrequencyRange range;
    if (value.isEmpty()) return range;
    const qsizetype dash = value.indexOf(QLatin1Char('-'));
    if (dash < 0) {
        range.toKHz = Kilohertz(value);
        return range;
    }
    // Only the first dash splits the text, and the ends are put in order, so "14100-14070" gives
    // 14070 to 14100.
    const std::int32_t a = Kilohertz(value.left(dash));
    const std::int32_t b = Kilohertz(value.mid(dash + 1));
    range.fromKHz = std::min(a, b);
    range.toKHz = std::max(a, b);
    return range;
}

SpotFilterSettings ReadFilterSettings() { return SpotFilterSettings::Load(); }

SpotFilterSettings SpotFilterSettings::Load() {
    SpotFilterSettings s;
    auto key = platform::RegistryKey::Open(platform::kFilterKey);
    if (!key) return s;
    s.bogusEnabled = key->Switch(kBogusValue, true);
    s.showAnnouncements = key->Switch(kAnnouncementsValue, true);
    for (int b = 0; b < kBandCount; ++b) {
        const BandWindow& band = kBandPlan[b];
        std::optional<std::uint32_t> value =
            key->ReadDword(QString::fromLatin1(band.registryValue));
        // The older value is consulted only when the band's own value is absent.
        if (!value && band.olderValue) value = key->ReadDword(QString::fromLatin1(band.olderValue));
        // A band is hidden only by a stored zero; a missing value keeps it shown.
        s.bands[b] = !value || *value != 0;
    }
    s.noBand = key->Switch(QString::fromLatin1(kNoBandValue), true);
    for (int r = 0; r < kRangeCount; ++r) s.ranges[r].on = key->Switch(RangeSwitchName(r), false);
    for (int r = 0; r < kRangeCount; ++r) {
        if (auto value = key->ReadString(RangeValueName(r), kLongestRangeValue)) {
            // The switch read above is kept because ParseRangeValue returns a range with on false.
            const bool on = s.ranges[r].on;
            s.ranges[r] = ParseRangeValue(*value);
            s.ranges[r].on = on;
            s.rangeTexts[r] = *value;
        }
    }
    return s;
}

bool SpotFilterSettings::Save() const {
    auto key = platform::RegistryKey::Create(platform::kFilterKey);
    if (!key) return false;
    bool ok = true;
    auto write = [&](const QString& name, bool on) {
        // The write runs before the && so one failed value does not stop the rest being written;
        // ok only remembers that some write failed.
        ok = key->WriteDword(name, on ? 1 : 0) && ok;
    };
    for (int b = 0; b < kBandCount; ++b)
        write(QString::fromLatin1(kBandPlan[b].registryValue), bands[b]);
    write(QString::fromLatin1(kNoBandValue), noBand);
    write(kBogusValue, bogusEnabled);
    write(kAnnouncementsValue, showAnnouncements);
    return ok;
}

bool SpotFilterSettings::SaveRanges() const {
    auto key = platform::RegistryKey::Create(platform::kFilterKey);
    if (!key) return false;
    bool ok = true;
    for (int r = 0; r < kRangeCount; ++r)
        ok = key->WriteDword(RangeSwitchName(r), ranges[r].on ? 1 : 0) && ok;
    for (int r = 0; r < kRangeCount; ++r)
        ok = key->WriteString(RangeValueName(r), rangeTexts[r]) && ok;
    return ok;
}
