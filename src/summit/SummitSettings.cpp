/*
 * Reads and writes the DX Summit settings as values under the Summit key. Load starts from the
 * struct's defaults and overwrites only what it can read. Each save method writes its own group,
 * so the page can store the auto-update switch, the proxy login or the last link without touching
 * the rest. Save writes the dialog's fields and then the login through SaveLogin. Each text is cut
 * to the same length limit that Load reads it with.
 */
#include "SummitSettings.h"

#include <algorithm>

#include "platform/Registry.h"
#include "platform/Text.h"

namespace {
const QString kAutoUpdate = QStringLiteral("AutoUpdateSummit");
const QString kUpdateInterval = QStringLiteral("UpdateInterval");
const QString kAccessType = QStringLiteral("AccessType");
const QString kProxyAddress = QStringLiteral("ProxyAddress");
const QString kProxyPort = QStringLiteral("ProxyPort");
const QString kProxyUser = QStringLiteral("ProxyUser");
const QString kProxyPassword = QStringLiteral("ProxyPassword");
const QString kCallsign = QStringLiteral("Callsign");
const QString kLastSummitLink = QStringLiteral("LastSummitLink");
}  // namespace

int SummitSettings::IntervalFromText(const QString& text) {
    // E.g. "5" gives 5, while "0" and "120" give kDefaultInterval, 3.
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
    // A field is replaced only when ReadString returns a value within its limit; otherwise it
    // keeps its default.
    auto text = [&](const QString& name, int limit, QString& into) {
        if (auto value = key->ReadString(name, limit)) into = *value;
    };
    text(kProxyAddress, kAddressLength, s.proxyAddress);
    // The interval is stored as text and checked on reading, so a stored value outside 1 to 99
    // becomes 3.
    if (auto interval = key->ReadString(kUpdateInterval, kIntervalLength))
        s.updateInterval = IntervalFromText(*interval);
    text(kCallsign, kCallsignLength, s.callsign);
    text(kProxyPort, kPortLength, s.proxyPort);
    text(kProxyUser, kLoginLength, s.proxyUser);
    text(kProxyPassword, kLoginLength, s.proxyPassword);
    text(kLastSummitLink, kLinkLength, s.lastLink);
    return s;
}

bool SummitSettings::Save() const {
    auto key = platform::RegistryKey::Create(platform::kSummitKey);
    if (!key) return false;
    bool ok = key->WriteString(kCallsign, callsign.left(kCallsignLength));
    ok = key->WriteString(kUpdateInterval, QString::number(updateInterval)) && ok;
    // A negative access type is written as 0, since the stored value is unsigned.
    ok = key->WriteDword(kAccessType, static_cast<std::uint32_t>(std::max(0, accessType))) && ok;
    ok = key->WriteString(kProxyAddress, proxyAddress.left(kAddressLength)) && ok;
    ok = key->WriteString(kProxyPort, proxyPort.left(kPortLength)) && ok;
    // SaveLogin runs first and opens the key again, so the login is written even when an earlier
    // write failed; the result is false if any write failed.
    return SaveLogin() && ok;
}

bool SummitSettings::SaveAutoUpdate() const {
    auto key = platform::RegistryKey::Create(platform::kSummitKey);
    // The switch is stored as 1 or 0.
    return key && key->WriteDword(kAutoUpdate, autoUpdate ? 1 : 0);
}

bool SummitSettings::SaveLogin() const {
    auto key = platform::RegistryKey::Create(platform::kSummitKey);
    if (!key) return false;
    bool ok = key->WriteString(kProxyUser, proxyUser.left(kLoginLength));
    // Both values are tried; false if either fails.
    ok = key->WriteString(kProxyPassword, proxyPassword.left(kLoginLength)) && ok;
    return ok;
}

bool SummitSettings::SaveLastLink() const {
    auto key = platform::RegistryKey::Create(platform::kSummitKey);
    // The link is cut to kLinkLength (63) characters, the limit Load reads it with.
    return key && key->WriteString(kLastSummitLink, lastLink.left(kLinkLength));
}
