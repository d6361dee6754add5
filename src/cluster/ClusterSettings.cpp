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
    backColor = key->Dword(QStringLiteral("BackColor"), backColor);
    textColor = key->Dword(QStringLiteral("TextColor"), textColor);
    spotsColor = key->Dword(QStringLiteral("SpotsColor"), spotsColor);
    wwvColor = key->Dword(QStringLiteral("WWVColor"), wwvColor);
    announcesColor = key->Dword(QStringLiteral("AnnouncesColor"), announcesColor);
    messageColor = key->Dword(QStringLiteral("MessageColor"), messageColor);
    fontSize = key->Dword(QStringLiteral("FontSize"), fontSize);
    if (auto v = key->ReadString(QStringLiteral("ScreenFont"), 259)) screenFont = *v;
}
