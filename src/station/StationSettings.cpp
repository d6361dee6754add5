/*
 * Reads and writes the station settings under kStationKey, one named value per field. Load starts
 * from the struct's defaults and replaces only the values that read well, so a missing or bad
 * value leaves its default. Save writes every field and tells whether all the writes succeeded.
 */
#include "StationSettings.h"

#include "platform/Registry.h"

namespace station {

namespace {
// The most characters read for the rig host, the relay address or the forward cluster name.
constexpr int kLongestHost = 255;
}

StationSettings StationSettings::Load() {
    StationSettings s;
    auto key = platform::RegistryKey::Open(kStationKey);
    // Without the key, every field keeps its default.
    if (!key) return s;
    s.rigControl = key->Switch(QStringLiteral("RigControl"), s.rigControl);
    if (auto host = key->ReadString(QStringLiteral("RigHost"), kLongestHost);
        host && !host->trimmed().isEmpty())
        s.rigHost = host->trimmed();
    const std::uint32_t port = key->Dword(QStringLiteral("RigPort"), s.rigPort);
    // A port outside 1..65535, such as 0 or 70000, keeps the default 4532, so rigPort is a valid
    // TCP port after Load.
    if (port >= 1 && port <= 65535) s.rigPort = static_cast<int>(port);
    s.pollFrequency = key->Switch(QStringLiteral("RigPoll"), s.pollFrequency);
    s.keepRadioMode = key->Switch(QStringLiteral("KeepRadioMode"), s.keepRadioMode);
    s.desktopNotifications =
        key->Switch(QStringLiteral("DesktopNotifications"), s.desktopNotifications);
    s.spotRelay = key->Switch(QStringLiteral("SpotRelay"), s.spotRelay);
    if (auto address = key->ReadString(QStringLiteral("SpotRelayAddress"), kLongestHost);
        address && !address->trimmed().isEmpty())
        s.spotRelayAddress = address->trimmed();
    const std::uint32_t relayPort = key->Dword(QStringLiteral("SpotRelayPort"), s.spotRelayPort);
    if (relayPort >= 1 && relayPort <= 65535) s.spotRelayPort = static_cast<int>(relayPort);
    s.spotRelayAnnouncements =
        key->Switch(QStringLiteral("SpotRelayAnnouncements"), s.spotRelayAnnouncements);
    // Unlike the host and address, a blank value here is kept: empty means no cluster, so clearing
    // the name in the dialog sticks.
    if (auto forward = key->ReadString(QStringLiteral("SpotRelayForward"), kLongestHost))
        s.spotRelayForward = forward->trimmed();
    return s;
}

bool StationSettings::Save() const {
    auto key = platform::RegistryKey::Create(kStationKey);
    if (!key) return false;
    // Each later write is called before `&& ok`, so it runs even after an earlier one fails; ok
    // ends false if any write failed.
    bool ok = key->WriteDword(QStringLiteral("RigControl"), rigControl ? 1 : 0);
    ok = key->WriteString(QStringLiteral("RigHost"), rigHost) && ok;
    ok = key->WriteDword(QStringLiteral("RigPort"), static_cast<std::uint32_t>(rigPort)) && ok;
    ok = key->WriteDword(QStringLiteral("RigPoll"), pollFrequency ? 1 : 0) && ok;
    ok = key->WriteDword(QStringLiteral("KeepRadioMode"), keepRadioMode ? 1 : 0) && ok;
    ok =
        key->WriteDword(QStringLiteral("DesktopNotifications"), desktopNotifications ? 1 : 0) && ok;
    ok = key->WriteDword(QStringLiteral("SpotRelay"), spotRelay ? 1 : 0) && ok;
    ok = key->WriteString(QStringLiteral("SpotRelayAddress"), spotRelayAddress) && ok;
    ok = key->WriteDword(QStringLiteral("SpotRelayPort"),
                         static_cast<std::uint32_t>(spotRelayPort)) &&
         ok;
    ok =
        key->WriteDword(QStringLiteral("SpotRelayAnnouncements"), spotRelayAnnouncements ? 1 : 0) &&
        ok;
    ok = key->WriteString(QStringLiteral("SpotRelayForward"), spotRelayForward) && ok;
    return ok;
}

}  // namespace station
