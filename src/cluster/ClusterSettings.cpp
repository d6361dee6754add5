#include "ClusterSettings.h"

#include "platform/Registry.h"

void ClusterSettings::Load() {
    ClusterSettings defaults;
    defaults.callsign = callsign;
    *this = defaults;
    auto key = platform::RegistryKey::Open(platform::kClusterKey);
    if (!key) return;
    if (auto v = key->ReadString(QStringLiteral("Callsign"), kCallsignLength)) callsign = *v;
    authentication = key->Switch(QStringLiteral("Authentication"), authentication);
    disableTextScroll = key->Switch(QStringLiteral("DisableTextScroll"), disableTextScroll);
    disableGridScroll = key->Switch(QStringLiteral("DisableGridScroll"), disableGridScroll);
    storePasswords = key->Switch(QStringLiteral("StorePasswords"), storePasswords);
    keepAlive = key->Switch(QStringLiteral("KeepAlive"), keepAlive);
    keepAlivePeriod = key->Dword(QStringLiteral("KeepAlivePeriod"), keepAlivePeriod);
    if (keepAlivePeriod < kMinimumPeriod) keepAlivePeriod = kMinimumPeriod;
    TerminalStyles& t = styles;
    t.backColor = key->Dword(QStringLiteral("BackColor"), t.backColor);
    t.textColor = key->Dword(QStringLiteral("TextColor"), t.textColor);
    t.spotsColor = key->Dword(QStringLiteral("SpotsColor"), t.spotsColor);
    t.wwvColor = key->Dword(QStringLiteral("WWVColor"), t.wwvColor);
    t.announcesColor = key->Dword(QStringLiteral("AnnouncesColor"), t.announcesColor);
    t.messageColor = key->Dword(QStringLiteral("MessageColor"), t.messageColor);
    t.fontSize = static_cast<int>(
        key->Dword(QStringLiteral("FontSize"), static_cast<std::uint32_t>(t.fontSize)));
    if (auto v = key->ReadString(QStringLiteral("ScreenFont"), 259)) t.screenFont = *v;
}
