// The DX Summit settings (SOFTWARE\Orvale\DXSummit) as the Summit page and the connection
// options dialog read and write them.
#pragma once

#include <QString>

struct SummitSettings {
    bool autoUpdate = true;
    // Minutes; the options dialog shows the same when nothing is stored.
    int updateInterval = kDefaultInterval;
    int accessType = 0;      // 0 system settings, 1 direct, 2 named proxy
    QString proxyAddress;
    QString proxyPort;
    QString proxyUser;
    QString proxyPassword;
    QString callsign;

    // The page's reading: missing values and texts longer than their limit keep the defaults
    // above; an interval outside 1 to 99 counts as 3, as a missing one does.
    static SummitSettings Load();

    // A stored interval text read as minutes: outside 1 to 99 (or not a number) gives 3.
    static int IntervalFromText(const QString& text);

    static constexpr int kDefaultInterval = 3;
    static constexpr int kShortestInterval = 1;
    static constexpr int kLongestInterval = 99;
    static constexpr int kCallsignLength = 19;
    static constexpr int kIntervalLength = 19;
    static constexpr int kAddressLength = 199;
    static constexpr int kPortLength = 19;
    static constexpr int kLoginLength = 199;
};

namespace summit_setting {
inline const QString kAutoUpdate = QStringLiteral("AutoUpdateSummit");
inline const QString kUpdateInterval = QStringLiteral("UpdateInterval");
inline const QString kAccessType = QStringLiteral("AccessType");
inline const QString kProxyAddress = QStringLiteral("ProxyAddress");
inline const QString kProxyPort = QStringLiteral("ProxyPort");
inline const QString kProxyUser = QStringLiteral("ProxyUser");
inline const QString kProxyPassword = QStringLiteral("ProxyPassword");
inline const QString kCallsign = QStringLiteral("Callsign");
}  // namespace summit_setting
