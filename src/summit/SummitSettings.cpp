#include "SummitSettings.h"

#include "platform/Registry.h"
#include "platform/Text.h"

using namespace summit_setting;

int SummitSettings::IntervalFromText(const QString& text) {
    const long long minutes = platform::IntegerValue(text);
    return minutes >= kShortestInterval && minutes <= kLongestInterval ? static_cast<int>(minutes)
                                                                       : kDefaultInterval;
}

SummitSettings SummitSettings::Load() {
    SummitSettings s;
    auto key = platform::RegistryKey::Open(platform::kSummitKey);
    if (!key) return s;
    s.autoUpdate = key->Switch(kAutoUpdate, s.autoUpdate);
    s.accessType = static_cast<int>(key->Dword(kAccessType, 0));
    auto text = [&](const QString& name, int limit, QString& into) {
        if (auto value = key->ReadString(name, limit)) into = *value;
    };
    text(kProxyAddress, kAddressLength, s.proxyAddress);
    if (auto interval = key->ReadString(kUpdateInterval, kIntervalLength))
        s.updateInterval = IntervalFromText(*interval);
    text(kCallsign, kCallsignLength, s.callsign);
    text(kProxyPort, kPortLength, s.proxyPort);
    text(kProxyUser, kLoginLength, s.proxyUser);
    text(kProxyPassword, kLoginLength, s.proxyPassword);
    return s;
}
