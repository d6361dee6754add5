#include "SpotFilterSettings.h"

#include <algorithm>
#include <climits>

#include "platform/Registry.h"
#include "platform/Text.h"

namespace {
// Limits are kept as 32-bit numbers; a longer number saturates rather than wrapping.
std::int32_t Kilohertz(const QString& text) {
    long long v = platform::IntegerValue(text);
    return static_cast<std::int32_t>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}
}  // namespace

FrequencyRange ParseRangeValue(const QString& value) {
    FrequencyRange range;
    if (value.isEmpty()) return range;
    const qsizetype dash = value.indexOf(QLatin1Char('-'));
    if (dash < 0) {
        range.toKHz = Kilohertz(value);
        return range;
    }
    const std::int32_t a = Kilohertz(value.left(dash));
    const std::int32_t b = Kilohertz(value.mid(dash + 1));
    range.fromKHz = std::min(a, b);
    range.toKHz = std::max(a, b);
    return range;
}

QString RangeSwitchName(int index) { return QStringLiteral("Range%1").arg(index + 1); }
QString RangeValueName(int index) { return QStringLiteral("Range%1Value").arg(index + 1); }

SpotFilterSettings ReadFilterSettings() {
    SpotFilterSettings s;
    auto key = platform::RegistryKey::Open(platform::kFilterKey);
    if (!key) return s;
    s.bogusEnabled = key->Switch(kBogusValue, true);
    s.showAnnouncements = key->Switch(kAnnouncementsValue, true);
    for (int b = 0; b < kBandCount; ++b) {
        const BandWindow& band = kBandPlan[b];
        std::optional<std::uint32_t> value =
            key->ReadDword(QString::fromLatin1(band.registryValue));
        if (!value && band.olderValue) value = key->ReadDword(QString::fromLatin1(band.olderValue));
        s.bands[b] = !value || *value != 0;
    }
    s.noBand = key->Switch(QString::fromLatin1(kNoBandValue), true);
    for (int r = 0; r < kRangeCount; ++r) s.ranges[r].on = key->Switch(RangeSwitchName(r), false);
    for (int r = 0; r < kRangeCount; ++r) {
        if (auto value = key->ReadString(RangeValueName(r), kLongestRangeValue)) {
            const bool on = s.ranges[r].on;
            s.ranges[r] = ParseRangeValue(*value);
            s.ranges[r].on = on;
        }
    }
    return s;
}
