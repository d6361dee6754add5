// The DX Summit settings (SOFTWARE\Orvale\DXSummit) as the Summit page and the connection
// options dialog read and write them.
#pragma once

#include <QString>

struct SummitSettings {
    bool autoUpdate = true;
    // Minutes; the options dialog shows the same when nothing is stored.
    int updateInterval = kDefaultInterval;
    int accessType = 0;  // 0 system settings, 1 direct, 2 named proxy
    QString proxyAddress;
    QString proxyPort;
    QString proxyUser;
    QString proxyPassword;
    QString callsign;
    QString lastLink;  // the name of the page last chosen or connected to; empty: none

    // The page's reading: missing values and texts longer than their limit keep the defaults
    // above; an interval outside 1 to 99 counts as 3, as a missing one does.
    static SummitSettings Load();
    // What the connection options dialog edits: callsign, interval, access type, proxy and
    // its login. False when the settings could not be written.
    bool Save() const;
    bool SaveAutoUpdate() const;
    // The proxy login alone, as the login question remembers it.
    bool SaveLogin() const;
    bool SaveLastLink() const;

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
    static constexpr int kLinkLength = 63;
};
