/*
 * Reads and writes the band map settings as values under one registry key. The lifetime is a
 * single shared value, while each window's values carry the slot plus one in their names. A key
 * that cannot be opened, or a value that cannot be read, leaves the defaults in place. Saving
 * tries every value and reports whether all of them were written.
 */
#include "BandMapSettings.h"

#include <algorithm>
#include <cmath>

#include "platform/Registry.h"

namespace {
// A saved geometry is a few dozen bytes; anything much longer is not ours.
constexpr int kLongestGeometry = 400;
const QString kLifetime = QStringLiteral("Lifetime");

// Slot 0 gives "Geometry1" and slot 1 gives "Geometry2".
QString PerWindow(const char* name, int slot) {
    return QString::fromLatin1(name) + QString::number(slot + 1);
}
}  // namespace

BandMapSettings BandMapSettings::Load(int slot) {
    BandMapSettings s;
    auto key = platform::RegistryKey::Open(kBandMapKey);
    if (!key) return s;
    // A stored lifetime above one day is cut to 1440 minutes.
    s.lifetimeMinutes = static_cast<int>(std::min<std::uint32_t>(
        key->Dword(kLifetime, static_cast<std::uint32_t>(s.lifetimeMinutes)),
        kLongestLifetimeMinutes));
    if (auto text = key->ReadString(PerWindow("Geometry", slot), kLongestGeometry))
        s.geometry = QByteArray::fromBase64(text->toLatin1());
    // Hz per row: a DWORD holds the zoom without a fraction of a kHz lost.
    s.kHzPerRow = key->Dword(PerWindow("HzPerRow", slot), 0) / 1000.0;
    s.followRadioBand = key->Switch(PerWindow("FollowRadioBand", slot), s.followRadioBand);
    return s;
}

bool BandMapSettings::Save(int slot) const {
    auto key = platform::RegistryKey::Create(kBandMapKey);
    if (!key) return false;
    // 0.25 kHz per row is stored as 250; the clamp keeps the value within a DWORD.
    const double hz = std::clamp(std::round(kHzPerRow * 1000.0), 0.0, 4e9);
    bool ok =
        key->WriteString(PerWindow("Geometry", slot), QString::fromLatin1(geometry.toBase64()));
    // ok comes last, so a failed write does not skip the later ones.
    ok = key->WriteDword(PerWindow("HzPerRow", slot), static_cast<std::uint32_t>(hz)) && ok;
    ok = key->WriteDword(PerWindow("FollowRadioBand", slot), followRadioBand ? 1 : 0) && ok;
    return ok;
}

bool BandMapSettings::SaveLifetime(int minutes) {
    auto key = platform::RegistryKey::Create(kBandMapKey);
    return key && key->WriteDword(kLifetime, static_cast<std::uint32_t>(
                                                 std::clamp(minutes, 0, kLongestLifetimeMinutes)));
}
